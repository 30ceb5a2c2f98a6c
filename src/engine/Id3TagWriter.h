#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "engine/OutputFile.h"

struct TCoverPicture;

// The metadata of a track file, after the ID3v2.3.0 and ID3v1.1 informal
// standards. Both functions write at the stream's current position and keep
// no state. Stream failures are not checked here: the caller checks the
// stream's state once the track is complete.

// Writes an ID3v2.3 tag: header, the frames TIT2, TPE1, TALB, COMM (each only
// for a non-empty text), APIC (only with a cover), TCON (the genre, or
// "(101)" = Speech when it is empty) and TRCK (trackNumberText, the number
// without padding), then 200 bytes of padding. Texts are UTF-16 with byte
// order mark. TRCK stays the last frame, so PatchTrackTotal can grow it into
// the padding. If a frame body would exceed 100 MiB, or the whole tag the 28
// bits of its size field, nothing is written and an ERROR is logged.
void WriteId3v23Tag(std::ostream& out, std::wstring_view title, std::wstring_view artist,
                    std::wstring_view album, std::wstring_view genre, std::wstring_view comment,
                    std::wstring_view trackNumberText, const TCoverPicture* cover = nullptr);

// Rewrites the TRCK frame of the ID3v2.3 tag WriteId3v23Tag put at the start
// of a track file to "number/total" (ID3v2.3.0 section 4.2.1), taking the
// room from the padding behind it; the tag keeps its size and the audio does
// not move. The name is opened without following a link and must stand for a
// regular file, and for `expected` when that is set (the file the split
// wrote). False (file unchanged, WARN logged, `reason` filled) when it does
// not, or the file does not start with such a tag, or the padding is too
// small.
bool PatchTrackTotal(const std::wstring& path, unsigned total, const TFileIdentity& expected = {},
                     std::wstring* reason = nullptr);

// Writes the 128-byte ID3v1.1 tag: title, artist and album cut to 30 bytes,
// the comment to 28, the low 8 bits of trackNumber in byte 126 and genre 101
// (Speech). Each UTF-16 code unit of a text becomes its low byte, so
// characters up to U+00FF keep their ISO-8859-1 value and others lose their
// high byte (the format has no other encoding to offer).
void WriteId3v1Tag(std::ostream& out, std::wstring_view title, std::wstring_view artist,
                   std::wstring_view album, std::wstring_view comment, unsigned trackNumber);
