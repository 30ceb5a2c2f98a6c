#pragma once

// Byte fixtures for MP3 streams, built in code: a frame is its header word
// followed by zero bytes; streams are concatenations of frames, tags and junk.
// Shared by the tests of every layer that reads frames.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "mp3/MpegAudioHeader.h"

using TBytes = std::vector<std::uint8_t>;

inline TBytes Concat(std::initializer_list<TBytes> parts)
{
    TBytes out;
    for (const TBytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

inline TBytes Text(std::string_view text)
{
    return TBytes(text.begin(), text.end());
}

inline TBytes Be32(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

inline TBytes Be16(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// Header word with every other field 0 (stereo unless `channelMode` says
// otherwise, no CRC).
inline std::uint32_t HeaderWord(unsigned version, unsigned layer, unsigned bitrateIndex,
                                unsigned rateIndex, bool padding = false, unsigned channelMode = 1)
{
    TMpegHeaderFields f;
    f.version = version;
    f.layer = layer;
    f.bitrateIndex = bitrateIndex;
    f.sampleRateIndex = rateIndex;
    f.padding = padding;
    f.channelMode = channelMode;
    return MakeMpegHeaderWord(f);
}

// One frame of the length its header gives, all zero behind the header; the
// header word must be valid and not free format.
inline TBytes MakeFrame(std::uint32_t word)
{
    TMpegAudioHeader h;
    ParseMpegAudioHeader(word, h);
    TBytes frame(h.frameSize, 0);
    const TBytes head = Be32(word);
    std::copy(head.begin(), head.end(), frame.begin());
    return frame;
}

inline TBytes MakeFrame(unsigned version, unsigned layer, unsigned bitrateIndex, unsigned rateIndex,
                        bool padding = false)
{
    return MakeFrame(HeaderWord(version, layer, bitrateIndex, rateIndex, padding));
}

// n copies of one frame.
inline TBytes Frames(const TBytes& frame, int n)
{
    TBytes out;
    for (int i = 0; i < n; ++i) {
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

// The frame with `payload` written at `offset` (a Xing or VBRI header).
inline TBytes With(TBytes frame, std::size_t offset, const TBytes& payload)
{
    std::copy(payload.begin(), payload.end(), frame.begin() + static_cast<std::ptrdiff_t>(offset));
    return frame;
}

// An ID3v2.3 tag of `size` bytes after its 10-byte header, the size field
// syncsafe; the body is zero (padding).
inline TBytes Id3v2Tag(std::uint32_t size)
{
    TBytes tag = Concat({
        Text("ID3"), {3, 0}, {0},  // identifier, version 2.3.0, flags
        {static_cast<std::uint8_t>((size >> 21) & 0x7F), static_cast<std::uint8_t>((size >> 14) & 0x7F),
         static_cast<std::uint8_t>((size >> 7) & 0x7F), static_cast<std::uint8_t>(size & 0x7F)},
    });
    tag.resize(10 + size, 0);
    return tag;
}

// An ID3v1 tag: "TAG" and 125 bytes of blanks.
inline TBytes Id3v1Tag()
{
    return Concat({Text("TAG"), TBytes(125, ' ')});
}

// Bytes that start nothing: no 0xFF, no "ID3", no "TAG".
inline TBytes Junk(std::size_t n)
{
    TBytes out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<std::uint8_t>('a' + i % 7);
    }
    return out;
}

// An APEv2 tag as ReplayGain tools write it: header (when asked for), one
// item, footer. The size field counts the items and the footer.
inline TBytes ApeTag(bool withHeader)
{
    const TBytes item = Concat({{4, 0, 0, 0}, {0, 0, 0, 0}, Text("REPLAYGAIN_TRACK_GAIN"), {0}, Text("-1.0")});
    auto headerOrFooter = [&](bool header) {
        const std::uint32_t size = static_cast<std::uint32_t>(item.size()) + 32;
        const std::uint8_t flags3 = static_cast<std::uint8_t>((withHeader ? 0x80 : 0) | (header ? 0x20 : 0));
        return Concat({
            Text("APETAGEX"), {0xD0, 0x07, 0, 0},                                     // preamble, version 2000
            {static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8), 0, 0},  // size, little-endian
            {1, 0, 0, 0}, {0, 0, 0, flags3}, TBytes(8, 0),                           // items, flags, reserved
        });
    };
    return withHeader ? Concat({headerOrFooter(true), item, headerOrFooter(false)}) : Concat({item, headerOrFooter(false)});
}

// Lyrics3 v2: "LYRICSBEGIN", one field, the size of both in six digits, "LYRICS200".
inline TBytes Lyrics3Tag()
{
    const TBytes body = Concat({Text("LYRICSBEGIN"), Text("IND00003110")});
    return Concat({body, Text("0000" + std::to_string(body.size())), Text("LYRICS200")});
}
