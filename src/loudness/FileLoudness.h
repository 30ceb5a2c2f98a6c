#pragma once

#include <atomic>
#include <string>
#include <vector>

// The loudness of a whole MP3 file (a source, or a track as written): decoded
// by libmpg123 at the lowest of the full, half and quarter rate that stays at
// 11,025 Hz or above (44.1 kHz: a quarter; 22.05 kHz: a half; 8 kHz: the
// full rate), which keeps a speech recording's integrated loudness within
// 0.2 dB of a full-rate measure at a fraction of the work, and measured by
// CLoudnessMeter. The sample peak is that of the decoded rate.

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
};

// Measures the file at `path` (UTF-8 or the native bytes, as PathFromWide
// gives them). `cancel`, when given, is polled between frames.
TFileLoudness MeasureFileLoudness(const std::wstring& path, const std::atomic<bool>* cancel = nullptr,
                                  bool keepBlocks = false);

// The down-sampling libmpg123 is asked for at a source rate: 0 (full rate),
// 1 (half) or 2 (quarter).
int LoudnessDownSampling(long sourceRate);
