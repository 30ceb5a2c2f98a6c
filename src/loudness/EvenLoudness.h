#pragma once

// The gain that brings a file to the ReplayGain 2 reference loudness in whole
// global_gain steps, and the ReplayGain values of a measured stream.

// The ReplayGain 2 reference level, LUFS.
constexpr double kTargetLufs = -18.0;

// A step's exact factor is 2^(1/4): 1.505 dB.
constexpr double kExactStepDb = 1.5051499783199060;

struct TEvenGain {
    int steps = 0;
    // Fewer steps than the loudness asked for, or the peaks would clip.
    bool heldBack = false;
};

// The whole number of steps that brings `lufs` nearest kTargetLufs, lowered
// as far as needed so that `peak` (linear) times the gain stays at or below
// full scale. No steps for a file without measurable loudness.
TEvenGain ChooseEvenGain(double lufs, double peak);

// The ReplayGain 2 gain of a stream of loudness `lufs`, dB: kTargetLufs - lufs
// (0 when nothing was measurable).
double ReplayGainDb(double lufs);
