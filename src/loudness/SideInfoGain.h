#pragma once

#include <cstdint>
#include <span>

// Loudness changed without re-encoding: the global_gain field of every
// Layer III granule (ISO/IEC 11172-3 2.4.1.7, ISO/IEC 13818-3 2.4.1.7)
// scales the granule's decoded samples by 2^(global_gain / 4), so one step
// of the field is 1.5 dB and changes nothing else of the audio data.
//
// The edit is the one `mp3gain -g STEPS` makes, byte for byte: every
// granule and channel of the frame gets `steps` added to its global_gain,
// clamped to 0..255; a global_gain of 0 stays 0 (a granule the encoder
// silenced). The CRC after the header of a protected frame is computed anew
// over header bytes 2-3 and the side information (ISO/IEC 11172-3 2.4.3.1).
// Nothing else in the frame changes, so the edit undoes itself with -steps
// unless a granule reached a limit of the field.

// One step of global_gain in dB, as the user names gains.
constexpr double kGainStepDb = 1.5;

// Outcomes of ApplyGainSteps.
enum EGainResult {
    EGainApplied = 0,    // every granule changed by `steps` (also for steps 0)
    EGainClamped = 1,    // changed, but a granule stopped at 0 or 255
    EGainNotLayer3 = 2,  // a Layer I or II frame, or no MPEG audio header: unchanged
    EGainTruncated = 3,  // the frame is too short to hold its side information: unchanged
};

// Changes the granules' global_gain of one whole frame (header first) in
// place. Returns an EGainResult.
int ApplyGainSteps(std::span<std::uint8_t> frame, int steps);

// The whole number of steps nearest to `decibels` (halves away from zero).
int GainStepsOfDecibels(double decibels);

// The frame's CRC-16 (polynomial 0x8005, start 0xFFFF) over header bytes 2
// and 3 and the `sideInfoSize` bytes behind the CRC field; the frame must
// hold them.
std::uint16_t ComputeLayer3Crc(std::span<const std::uint8_t> frame, unsigned sideInfoSize);
