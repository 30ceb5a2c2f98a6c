#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/OutputFile.h"

// The track being written while its end is not known yet. The frames sure
// to belong to it (those before the earliest cut the detector can still
// make) go into its temporary file as they come, behind room for its head
// (ID3v2 tag, Xing frame, silent frames), which is written in full when the
// track ends; only the frames that wait for the cut stay in the frame
// buffer. So a track needs its own size in the destination and no more.
//
// Shared by the splitters of a run like the frame buffer: with files merged,
// a track begun in one file is finished by the next file's splitter. Plain
// state, owned by the run; not thread-safe (one split task at a time).
struct TPartialTrack {
    // The destination, opened by the first track: tracks are created and
    // renamed relative to it.
    CDirectoryHandle destination;
    // The temporary file of the track; open once frames went into it.
    COutputFile file;
    // Frames in the file, and their bytes.
    std::uint32_t frames = 0;
    std::uint64_t frameBytes = 0;
    // Bytes in front of the frames, as laid out when the first frames went
    // in; the head written at the end moves the frames when its size differs.
    std::size_t headSize = 0;
    // The bytes of the track's first frame.
    std::vector<std::uint8_t> firstFrame;
    // The frames in the file per bitrate index (see AudioChunks).
    std::array<std::size_t, 16> bitrateCounts{};
    // The last data-area bytes of the frames in the file (at most
    // kMaxMainDataBegin), for the reservoir of a track cut right behind them.
    std::vector<std::uint8_t> reservoirTail;

    bool HasFrames() const { return frames != 0; }
    // Forgets the frames; the file, if open, stays as it is.
    void ClearFrames();
    // Removes the temporary file, if open, and forgets its frames.
    void Discard();
};
