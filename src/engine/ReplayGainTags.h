#pragma once

#include <string>

// ReplayGain values as TXXX frames of a track's ID3v2.3 tag (ID3v2.3.0
// section 4.2.2: encoding 0 = ISO-8859-1, description, 0, value), named and
// written the way players and FFmpeg read them: "REPLAYGAIN_TRACK_GAIN"
// "-3.21 dB", "REPLAYGAIN_TRACK_PEAK" "0.912345", and the same for the album.

struct TReplayGainValues {
    double trackGainDb = 0;
    double trackPeak = 0;  // linear, 1.0 = full scale
    double albumGainDb = 0;
    double albumPeak = 0;
};

// The four TXXX frames, header included, as they stand in the tag.
std::string RenderReplayGainFrames(const TReplayGainValues& values);

// Puts the four frames at the front of the ID3v2.3 tag a track file starts
// with. When the tag's padding holds them, they take its room and the audio
// does not move; the frames already there (TRCK last, see PatchTrackTotal)
// keep their order. Otherwise, and for a file without an ID3v2.3 tag, the
// file is written anew beside itself with the grown or a new tag and renamed
// over the old one. False (the file unchanged, WARN logged) on failure.
bool WriteReplayGainTags(const std::wstring& path, const TReplayGainValues& values);
