#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The loudness of an MP3 file (a source, or a track as written): decoded by
// libmpg123 at the lowest of the full, half and quarter rate that stays at
// 11,025 Hz or above (44.1 kHz: a quarter; 22.05 kHz: a half; 8 kHz: the
// full rate), which keeps a speech recording's integrated loudness within
// 0.2 dB of a full-rate measure, and measured by CLoudnessMeter. The sample
// peak is that of the decoded rate.
//
// The decode costs about as much at a quarter rate as at the full one (the
// synthesis is the smaller part of it), so a long file may be measured on
// windows spread evenly over it (TLoudnessSampling): a speech recording's
// loudness is the same throughout, and a few hundred windows measure it to
// within 0.1 dB or so. Between the windows the frames are only read, not
// decoded.

enum EMeasureResult {
    EMeasureOk = 0,
    EMeasureOpenError = 1,  // the file cannot be opened
    EMeasureNoAudio = 2,    // no frame could be decoded
    EMeasureCancelled = 3,
};

struct TFileLoudness {
    int result = EMeasureOk;  // EMeasureResult
    // LUFS; kNoLoudness for silence or less than 400 ms.
    double integratedLufs = 0;
    // Largest absolute sample, linear (1.0 = full scale).
    double peak = 0;
    // 1, 2 or 3: the layer of the first frame; 0 when unknown.
    int layer = 0;
    // The blocks' mean squares (CLoudnessMeter::BlockPowers), when asked for.
    std::vector<double> blockPowers;
    // The share of the file's frames that was decoded, 0..1.
    double decodedShare = 0;
    // What the peak may be at most, for a gain that must not clip: the peak
    // itself when the whole file was decoded; one gain step (1.5 dB) above
    // it when only windows were (on books of real voices their peak fell up
    // to 0.6 dB short of the whole file's).
    double peakBound = 0;
};

// A file's size and modification time: a measure made earlier stands for
// the file while both are still the same.
struct TFileStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const TFileStamp&) const = default;
};

// False when the file cannot be looked at.
bool ReadFileStamp(const std::wstring& path, TFileStamp& stamp);

// A measure of a file, and the stamp the file had before it was measured.
struct TKnownLoudness {
    TFileStamp stamp;
    TFileLoudness loudness;
};

// Which part of a file is decoded. A file of up to `wholeUpToSeconds` is
// decoded whole; a longer one in windows of `windowSeconds` that make
// `decodedSeconds` together, one in each of as many equal periods of the
// file, each at a place of its period drawn by a fixed sequence. The
// accuracy follows the number of windows, not the share of the file.
struct TLoudnessSampling {
    double wholeUpToSeconds = 0;
    double windowSeconds = 0;
    double decodedSeconds = 0;
};

// What a long file is measured with: a source for the even loudness, a
// track for its ReplayGain. Files longer than 15 minutes on 450 windows of
// 2 s (a 60-minute file: a quarter of it). On books read by real voices (20
// minutes, four voices and formats) these stayed within 0.15 dB of the
// whole file's measure.
constexpr TLoudnessSampling kLongFileSampling{900, 2, 900};

// Told how far a measure has come: the share of the file's frames passed,
// 0 to 1, each time it has grown by a hundredth or more.
using TMeasureProgress = std::function<void(double share)>;

// Measures the file at `path` (UTF-8 or the native bytes, as PathFromWide
// gives them). `cancel`, when given, is polled between frames. Without
// `sampling`, the whole file is decoded. `progress`, when given, is called
// on the measuring thread.
TFileLoudness MeasureFileLoudness(const std::wstring& path, const std::atomic<bool>* cancel = nullptr,
                                  bool keepBlocks = false, const TLoudnessSampling* sampling = nullptr,
                                  const TMeasureProgress* progress = nullptr);

// The same for the file open at `fd` (readable, seekable; its offset is not
// used or moved: a file still being written may be measured). `name` is for
// the log only.
TFileLoudness MeasureDescriptorLoudness(int fd, const std::wstring& name, const std::atomic<bool>* cancel = nullptr,
                                        bool keepBlocks = false, const TLoudnessSampling* sampling = nullptr,
                                        const TMeasureProgress* progress = nullptr);
