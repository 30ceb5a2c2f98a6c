#include "loudness/LoudnessMeter.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "loudness/EvenLoudness.h"

namespace {

// `seconds` of a sine of `hz` at `amplitude` in the channels marked in `on`.
std::vector<float> Sine(unsigned rate, std::vector<bool> on, double hz, double amplitude, double seconds)
{
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> out(frames * on.size());
    for (std::size_t i = 0; i < frames; ++i) {
        const double s = amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate);
        for (std::size_t c = 0; c < on.size(); ++c) {
            out[i * on.size() + c] = on[c] ? static_cast<float>(s) : 0.0f;
        }
    }
    return out;
}

double Measure(unsigned rate, unsigned channels, const std::vector<std::vector<float>>& parts)
{
    CLoudnessMeter meter;
    meter.SetFormat(rate, channels);
    for (const auto& p : parts) {
        meter.Add(p.data(), p.size() / channels);
    }
    return meter.IntegratedLoudness();
}

} // namespace

// BS.1770's calibration: a 997 Hz sine at full scale in one channel reads
// -3.01 LUFS, at every rate the analysis may decode to.
TEST(LoudnessMeterTest, CalibrationToneAtEveryRate)
{
    for (const unsigned rate : {48000u, 44100u, 22050u, 12000u, 11025u, 8000u}) {
        SCOPED_TRACE(rate);
        EXPECT_NEAR(Measure(rate, 1, {Sine(rate, {true}, 997, 1.0, 5)}), -3.01, 0.05);
        EXPECT_NEAR(Measure(rate, 2, {Sine(rate, {true, false}, 997, 1.0, 5)}), -3.01, 0.05);
        // Both channels: their powers add.
        EXPECT_NEAR(Measure(rate, 2, {Sine(rate, {true, true}, 997, 0.5, 5)}), -3.01 - 6.02 + 3.01, 0.05);
    }
}

TEST(LoudnessMeterTest, GatesLeaveOutSilenceAndQuietParts)
{
    const unsigned rate = 11025;
    const auto loud = Sine(rate, {true}, 997, 0.1, 10);     // -23.01 LUFS
    const auto quiet = Sine(rate, {true}, 997, 0.001, 10);  // -63 LUFS: relative gate
    const std::vector<float> silence(rate * 10, 0.0f);     // absolute gate
    EXPECT_NEAR(Measure(rate, 1, {loud}), -23.01, 0.05);
    EXPECT_NEAR(Measure(rate, 1, {silence, loud, quiet, silence}), -23.01, 0.1);
    // Two levels within 10 LU both count: between them, nearer the louder.
    const double mixed = Measure(rate, 1, {loud, Sine(rate, {true}, 997, 0.05, 10)});
    EXPECT_LT(mixed, -23.5);
    EXPECT_GT(mixed, -27.0);
    EXPECT_EQ(Measure(rate, 1, {silence}), kNoLoudness);
    EXPECT_EQ(Measure(rate, 1, {Sine(rate, {true}, 997, 0.5, 0.35)}), kNoLoudness);  // shorter than a block
}

TEST(LoudnessMeterTest, PeakAndAlbumFromBlocks)
{
    const unsigned rate = 12000;
    CLoudnessMeter a;
    a.SetFormat(rate, 1);
    const auto loud = Sine(rate, {true}, 997, 0.5, 10);
    a.Add(loud.data(), loud.size());
    CLoudnessMeter b;
    b.SetFormat(rate, 1);
    const auto soft = Sine(rate, {true}, 997, 0.25, 30);
    b.Add(soft.data(), soft.size());
    EXPECT_NEAR(a.SamplePeak(), 0.5, 1e-3);
    // The album weighs each block alike: three parts soft (-15.05 LUFS),
    // one part loud (-9.03 LUFS).
    std::vector<double> album = a.BlockPowers();
    const std::vector<double> more = b.BlockPowers();
    album.insert(album.end(), more.begin(), more.end());
    const double expected = 10 * std::log10((97 * std::pow(10, -0.903) + 297 * std::pow(10, -1.505)) / 394);
    EXPECT_NEAR(CLoudnessMeter::GatedLoudness(album), expected, 0.1);
}

// Windows spread over a file: no block spans a break, and the step begun
// before it is dropped, so a window's blocks hold its own audio only.
TEST(LoudnessMeterTest, NoBlockAcrossABreak)
{
    const unsigned rate = 8000;
    const auto loud = Sine(rate, {true}, 997, 0.5, 0.95);   // 9 whole steps and a half
    const auto soft = Sine(rate, {true}, 997, 0.05, 1.0);   // 10 steps
    CLoudnessMeter meter;
    meter.SetFormat(rate, 1);
    meter.Add(loud.data(), loud.size());
    meter.Break();
    meter.Break();  // a window that gave nothing
    meter.Add(soft.data(), soft.size());
    const std::vector<double> blocks = meter.BlockPowers();
    ASSERT_EQ(blocks.size(), 6u + 7u);
    // Each block is all loud or all soft (the filters' start aside).
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        const double expected = i < 6 ? 0.125 : 0.00125;  // mean square of the sine, +4 dB shelf left aside
        EXPECT_NEAR(10 * std::log10(blocks[i] / expected), 0.0, 1.0) << i;
    }
}

TEST(EvenLoudnessTest, StepsTowardsTheTargetHeldBackByThePeak)
{
    const struct {
        const char* name;
        double lufs;
        double peak;
        int steps;
        bool heldBack;
    } cases[] = {
        {"quiet, room to spare", -27.0, 0.1, 6, false},
        {"quiet, peaks near full scale", -27.0, 0.5, 4, true},
        {"at the target", -18.2, 0.9, 0, false},
        {"loud", -12.0, 1.0, -4, false},
        {"already clipping and quiet", -30.0, 1.0, 0, true},
        {"silence", kNoLoudness, 0.0, 0, false},
        {"peak exactly reached", -24.0, 0.5, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TEvenGain g = ChooseEvenGain(c.lufs, c.peak);
        EXPECT_EQ(g.steps, c.steps);
        EXPECT_EQ(g.heldBack, c.heldBack);
    }
}
