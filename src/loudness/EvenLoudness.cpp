/*
 * Turns a measured loudness into whole gain steps toward kTargetLufs, capped so the peak stays
 * within full scale, and into a plain ReplayGain dB value.
 */
#include "loudness/EvenLoudness.h"

#include <cmath>

#include "loudness/LoudnessMeter.h"

TEvenGain ChooseEvenGain(double lufs, double peak)
{
    TEvenGain gain;
    if (lufs <= kNoLoudness) {
        return gain;
    }
    // At -23 LUFS, 5 / 1.505 = 3.32 rounds to 3 steps.
    gain.steps = static_cast<int>(std::lround((kTargetLufs - lufs) / kExactStepDb));
    if (peak > 0) {
        // peak * 2^(steps/4) <= 1
        const int most = static_cast<int>(std::floor(-4.0 * std::log2(peak) + 1e-9));
        // A peak of 0.5 allows at most 4 steps.
        if (gain.steps > most) {
            gain.steps = most;
            gain.heldBack = true;
        }
    }
    return gain;
}

double ReplayGainDb(double lufs)
{
    return lufs <= kNoLoudness ? 0.0 : kTargetLufs - lufs;
}
