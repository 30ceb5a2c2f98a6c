/*
 * Implements CLoudnessMeter: SetFormat designs the K-weighting biquads for the rate, Add filters
 * each interleaved sample and closes a 100 ms step of channel-summed mean squares every stepLength
 * frames, and Break starts a new run of steps. BlockPowers slides a four-step window within each
 * run, and GatedLoudness gates those block powers.
 */
#include "loudness/LoudnessMeter.h"

#include <cmath>
#include <numbers>

namespace {

// BS.1770 gives both K-weighting stages at 48 kHz; these are the analogue
// prototypes behind them, turned into biquads for any rate by the bilinear
// transform (as libebur128 does), so that a decode at a quarter of the
// source rate is weighted like one at the full rate.
constexpr double kShelfHz = 1681.974450955533;
constexpr double kShelfGainDb = 3.999843853973347;
constexpr double kShelfQ = 0.7071752369554196;
constexpr double kHighPassHz = 38.13547087602444;
constexpr double kHighPassQ = 0.5003270373238773;

constexpr double kAbsoluteGate = -70.0;
constexpr double kRelativeGate = -10.0;
constexpr int kStepsPerBlock = 4;  // 400 ms blocks every 100 ms

// Power 1.0 gives -0.691 LUFS and 0.01 gives -20.691; power 0 would give minus infinity, so
// callers skip such blocks.
double LoudnessOfPower(double power)
{
    return -0.691 + 10.0 * std::log10(power);
}

} // namespace

void CLoudnessMeter::SetFormat(unsigned sampleRate, unsigned channelCount)
{
    // Repeating the format keeps the filter memory and the open step, so audio split over several
    // calls stays continuous; a change resets both but keeps steps and runs.
    if (sampleRate == rate && channelCount == channels) {
        return;
    }
    rate = sampleRate;
    channels = channelCount;
    state.assign(channels, TChannelState{});
    // 44,100 Hz gives 4,410 samples per step and 11,025 Hz gives 1,102; a rate below 10 gives 0,
    // and Add then ignores samples.
    stepLength = rate / 10;
    stepSum = 0;
    stepSamples = 0;
    if (rate == 0) {
        return;
    }
    const double fs = rate;
    {
        const double k = std::tan(std::numbers::pi * kShelfHz / fs);
        const double vh = std::pow(10.0, kShelfGainDb / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / kShelfQ + k * k;
        shelf.b0 = (vh + vb * k / kShelfQ + k * k) / a0;
        shelf.b1 = 2.0 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / kShelfQ + k * k) / a0;
        shelf.a1 = 2.0 * (k * k - 1.0) / a0;
        shelf.a2 = (1.0 - k / kShelfQ + k * k) / a0;
    }
    {
        const double k = std::tan(std::numbers::pi * kHighPassHz / fs);
        const double a0 = 1.0 + k / kHighPassQ + k * k;
        highPass.b0 = 1.0;
        highPass.b1 = -2.0;
        highPass.b2 = 1.0;
        highPass.a1 = 2.0 * (k * k - 1.0) / a0;
        highPass.a2 = (1.0 - k / kHighPassQ + k * k) / a0;
    }
}

void CLoudnessMeter::Add(const float* samples, std::size_t frames)
{
    if (rate == 0 || channels == 0 || stepLength == 0) {
        return;
    }
    for (std::size_t i = 0; i < frames; ++i) {
        for (unsigned c = 0; c < channels; ++c) {
            const double x = samples[i * channels + c];
            peak = std::max(peak, std::fabs(x));
            TChannelState& s = state[c];
            // Direct form II transposed, the two stages one after the other.
            const double y1 = shelf.b0 * x + s.z1[0];
            s.z1[0] = shelf.b1 * x - shelf.a1 * y1 + s.z2[0];
            s.z2[0] = shelf.b2 * x - shelf.a2 * y1;
            const double y2 = highPass.b0 * y1 + s.z1[1];
            s.z1[1] = highPass.b1 * y1 - highPass.a1 * y2 + s.z2[1];
            s.z2[1] = highPass.b2 * y1 - highPass.a2 * y2;
            // The squares of every channel go into one sum, so a step's value is the sum over
            // channels of their mean squares, each channel weighted 1.
            stepSum += y2 * y2;
        }
        // Steps close on frame counts, not per call, so a step may span several calls; a step
        // still open when Break is called is dropped.
        if (++stepSamples == stepLength) {
            steps.push_back(stepSum / stepLength);
            stepSum = 0;
            stepSamples = 0;
        }
    }
}

void CLoudnessMeter::Break()
{
    stepSum = 0;
    stepSamples = 0;
    // Two Breaks in a row, or one before any step, add no empty run.
    if (runStarts.back() != steps.size()) {
        runStarts.push_back(steps.size());
    }
}

std::vector<double> CLoudnessMeter::BlockPowers() const
{
    std::vector<double> blocks;
    for (std::size_t run = 0; run < runStarts.size(); ++run) {
        const std::size_t end = run + 1 < runStarts.size() ? runStarts[run + 1] : steps.size();
        // Each run yields one block per step after its first three: a run of 10 steps gives blocks
        // ending at steps 4 through 10, seven in all, and a run under four steps gives none.
        for (std::size_t i = runStarts[run] + kStepsPerBlock; i <= end; ++i) {
            double sum = 0;
            for (std::size_t k = i - kStepsPerBlock; k < i; ++k) {
                sum += steps[k];
            }
            blocks.push_back(sum / kStepsPerBlock);
        }
    }
    return blocks;
}

double CLoudnessMeter::IntegratedLoudness() const
{
    return GatedLoudness(BlockPowers());
}

double CLoudnessMeter::GatedLoudness(const std::vector<double>& blockPowers)
{
    auto meanAbove = [&blockPowers](double gate, double& mean) {
        double sum = 0;
        std::size_t count = 0;
        for (const double p : blockPowers) {
            if (p > 0 && LoudnessOfPower(p) > gate) {
                sum += p;
                ++count;
            }
        }
        mean = count != 0 ? sum / static_cast<double>(count) : 0;
        return count != 0;
    };
    double mean = 0;
    if (!meanAbove(kAbsoluteGate, mean)) {
        return kNoLoudness;
    }
    // The relative gate is 10 LU below the loudness of the blocks that passed the absolute gate: a
    // mean power of 0.01 (-20.691 LUFS) puts it at -30.691, and the mean is taken again over the
    // blocks above it.
    if (!meanAbove(LoudnessOfPower(mean) + kRelativeGate, mean)) {
        return kNoLoudness;
    }
    return LoudnessOfPower(mean);
}
