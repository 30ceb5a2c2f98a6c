#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// What the file list shows of a source file before a split: its length and
// audio format, read through the stream parser (no decoding). A scan reads
// the whole file, so the file list runs it on a worker thread.
enum ESourceScanResult : int {
    ESourceScanOk = 0,
    ESourceCannotOpen = 1,  // missing, a directory, no permission: `reason` says why
    ESourceNoAudio = 2,     // no MPEG audio frame where one must be
    ESourceReadError = 3,   // reading failed on the way
    ESourceCancelled = 4,   // the cancel flag was set
    ESourceNotRegularFile = 5,  // a pipe, a device, a socket: never opened, it could wait for ever
};

struct TSourceInfo {
    int result = ESourceScanOk;
    // The system's reason when the file cannot be opened or read.
    std::wstring reason;
    std::uint64_t frames = 0;
    // Sum of the frames' durations, 100 ns units.
    std::int64_t duration = 0;
    std::uint64_t audioBytes = 0;
    // kbit/s over all audio frames; equal for a constant bitrate.
    std::uint32_t minBitrate = 0;
    std::uint32_t maxBitrate = 0;
    // Of the first frame: Hz, and the header's channel mode (3 single channel).
    std::uint32_t sampleRate = 0;
    int channelMode = 0;

    bool IsVariableBitrate() const { return minBitrate != maxBitrate; }
    // The mean bitrate in kbit/s from bytes and duration, rounded.
    std::uint32_t AverageBitrate() const;
};

// Scans one file. A file without a frame is no MP3 file; garbage is searched
// through to the end, however long, as a split does, so that both find the
// same first frame. `cancel` is polled once per item. Thread-safe: each call
// has its own parser.
TSourceInfo ScanSourceFile(const std::wstring& path, const std::atomic<bool>& cancel);
