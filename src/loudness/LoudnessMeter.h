#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Integrated loudness after EBU R128 / ITU-R BS.1770-4: the signal of each
// channel K-weighted (a high shelf of about +4 dB above 1.5 kHz and a high
// pass at 38 Hz, designed for the meter's sample rate), mean squares over
// blocks of 400 ms every 100 ms, summed over the channels (each weighted 1:
// mono, stereo), blocks below -70 LUFS left out (absolute gate) and then the
// blocks more than 10 LU below the loudness of the rest (relative gate). The
// sample peak (largest absolute sample) is kept along.
//
// Samples are floats, full scale 1.0, interleaved. A change of sample rate
// or channels inside a stream starts new filters; the blocks go on.
class CLoudnessMeter {
public:
    void SetFormat(unsigned sampleRate, unsigned channels);
    // `frames` samples per channel; ignored before SetFormat.
    void Add(const float* samples, std::size_t frames);
    // The audio added next does not follow what came before (a measure of
    // windows spread over a file): the step begun is dropped and no block
    // spans the break. The filters run on.
    void Break();

    // LUFS; kNoLoudness when no block passes the gates (silence, or less
    // than 400 ms of audio).
    double IntegratedLoudness() const;
    // Largest absolute sample, linear (1.0 = full scale).
    double SamplePeak() const { return peak; }
    // The mean square (channels summed) of every whole 400 ms block, in
    // order: what the integrated loudness of several streams together (an
    // album) is computed from.
    std::vector<double> BlockPowers() const;

    // The gated loudness of blocks' mean squares, LUFS (kNoLoudness if none passes).
    static double GatedLoudness(const std::vector<double>& blockPowers);

private:
    struct TBiquad {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };
    struct TChannelState {
        double z1[2] = {0, 0};
        double z2[2] = {0, 0};
    };

    unsigned rate = 0;
    unsigned channels = 0;
    TBiquad shelf;
    TBiquad highPass;
    std::vector<TChannelState> state;
    // Sum of squares of the current 100 ms step, samples in it, step length.
    double stepSum = 0;
    std::uint32_t stepSamples = 0;
    std::uint32_t stepLength = 0;
    // Mean square of each whole 100 ms step, channels summed.
    std::vector<double> steps;
    // Where each run of steps without a break begins in `steps`.
    std::vector<std::size_t> runStarts{0};
    double peak = 0;
};

// The value IntegratedLoudness gives when nothing can be measured.
constexpr double kNoLoudness = -200.0;
