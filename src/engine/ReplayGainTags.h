#pragma once

#include <string>

#include "engine/OutputFile.h"

// ReplayGain values as TXXX frames of a track's ID3v2.3 tag (ID3v2.3.0
// section 4.2.2: encoding 0 = ISO-8859-1, description, 0, value), named and
// written the way players and FFmpeg read them: "REPLAYGAIN_TRACK_GAIN"
// "-3.21 dB", "REPLAYGAIN_TRACK_PEAK" "0.912345", and the same for the album.
//
// A track gets its own two frames before it has its name, through the
// descriptor it is written with; the album's two once every track is
// written, through a descriptor opened without following a link on a name
// that must still stand for the file the split wrote.

enum EReplayGainScope {
    EReplayGainTrack = 0,
    EReplayGainAlbum = 1,
};

// The gain and peak frames of one scope, headers included, as they stand
// in the tag. gainDb: dB; peak: linear, 1.0 = full scale.
std::string RenderReplayGainFrames(EReplayGainScope scope, double gainDb, double peak);

// Puts `frames` at the front of the ID3v2.3 tag the file open at `fd`
// (read and write) starts with, by positioned reads and writes. When the
// tag's padding holds them, they take its room and the audio does not move;
// the frames already there (TRCK last, see PatchTrackTotal) keep their
// order. Otherwise, and for a file without an ID3v2.3 tag, the tag grows
// (or one is put in front) with 200 bytes of padding, and the bytes behind
// it move back. False (WARN logged, `reason` filled) when the file cannot
// be read or written or its tag is damaged.
bool InsertTagFrames(int fd, const std::string& frames, std::wstring* reason = nullptr);

// The same for the file named `path`, which must be a regular file and
// stand for `identity` (the file the split wrote, when set); `identity` is
// then updated to the file as written (its status change time moves).
bool InsertTagFramesAt(const std::wstring& path, const std::string& frames, TFileIdentity& identity,
                       std::wstring* reason = nullptr);
