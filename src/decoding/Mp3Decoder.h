#pragma once

#include <cstdint>

// The decoder turns the items of one MP3 source file into per-frame records:
// the frame's bytes (copied unchanged into the track files by the split
// engine), its duration and bitrate, and one loudness figure, the level, from
// the frame decoded to the PCM analysis format below.

// One Decode call's record. Decode zeroes it first; `flags`, `data`, `size`
// and `bytesConsumed` are set on every return, `duration`, `bitrate` and
// `level` only on EDecodeOk.
struct TDecodedFrame {
    std::uint32_t flags = 0;          // the call's flags AND 0x2C, echoed back; and
                                      // EDecodeSkipSilence when the frame was passed as silence
    std::uint32_t duration = 0;       // units of 100 ns, from the frame header
    const std::uint8_t* data = nullptr;  // the item's bytes; valid until the next Decode call
    std::uint32_t size = 0;           // bytes at `data` (a whole frame, header included); 0 when
                                      // no item was found (garbage searched through) or its
                                      // bytes were passed over unread (an ID3v2 tag)
    std::uint32_t bitrate = 0;        // kbit/s, from the frame header
    float level = 0.0f;               // mean of (s - 128)^2 over the frame's PCM, 0..16384
    std::uint32_t bytesConsumed = 0;  // bytes skipped while searching for sync, plus `size`
};

// Decode results. EDecodeInvalidFrame is not fatal: the caller skips the item
// and calls again; with `size` 0 it only reports garbage searched through
// (kMaxSyncRetries bytes at a time; garbage is never a reason to give up).
// EDecodeEndOfFile is a message, not a failure.
enum EDecodeResult {
    EDecodeOk = 0,            // one audio frame was read (and decoded)
    EDecodeReadError = 1,     // the stream cannot be read
    EDecodeNoSync = 2,        // the stream ended after garbage without a frame: no MP3 stream
    EDecodeInvalidFrame = 3,  // an invalid frame, a tag, the VBR information frame, or a failed decode
    EDecodeEndOfFile = 4,     // the end of the stream was reached
    EDecodeCodecError = 5,    // the decoder could not be set up, or refused a frame's format
};

// Bits of Decode's `flags` argument. The split engine passes 0.
enum EDecodeFlags : std::uint32_t {
    EDecodeNoLevel = 4,   // decode the frame but do not compute the level
    // Read and count the frame, do not decode it (no decoder set-up). A frame
    // decoded after such frames gets the level it would get if every frame
    // had been decoded: the decoder primes itself from the frames before it.
    EDecodeCountOnly = 8,
    // A Layer III frame whose granules carry no spectral data
    // (part2_3_length 0 in every granule and channel) after at least two
    // such granules decodes to silence: it is counted, not decoded, and gets
    // level 0, what decoding gives it. Frames after it are decoded as after
    // EDecodeCountOnly; the frame's flags say EDecodeSkipSilence. For passes
    // over books whose pauses are digital silence.
    EDecodeSkipSilence = 16,
    // A probe: a frame decoded after EDecodeCountOnly frames gets only the
    // bit reservoir it borrows from, not the frames before it (no overlap,
    // no synthesis history), which saves the priming's decodes. Its level is
    // near the exact one, lower where the frames before it would have rung
    // into it; the frame after it is decoded as after EDecodeCountOnly. For
    // passes that look for quiet stretches coarsely and decode them again.
    EDecodeRough = 32,
};

// The bytes of garbage one Decode call searches through: 10 MiB. It then
// returns EDecodeInvalidFrame and the next call searches on, before the
// first frame as after it.
constexpr std::uint32_t kMaxSyncRetries = 10485760;

// The PCM analysis format: 8-bit unsigned mono (silence = 128) at a quarter,
// half or the whole source rate, so that the level costs one pass over at
// most a few hundred bytes per frame. The silence thresholds of the split
// detectors (1, 8, 50, 150) hold on this scale only.
constexpr unsigned GetAnalysisSampleRate(unsigned sourceRate)
{
    switch (sourceRate) {
    case 8000:
    case 16000:
    case 32000:
        return 8000;
    case 12000:
    case 24000:
    case 48000:
        return 12000;
    case 22050:
    case 44100:
        return 11025;
    default:  // 11025, and any rate no MPEG header yields
        return sourceRate;
    }
}

// Reads the next item of the stream and, for an audio frame, decodes it.
// Calls are strictly sequential on one thread: construct, then Decode until a
// result other than EDecodeOk and EDecodeInvalidFrame, then destroy.
class IMp3Decoder {
public:
    // Fills `frame` for the next item; `flags` are EDecodeFlags bits.
    // Returns an EDecodeResult.
    virtual int Decode(TDecodedFrame& frame, std::uint32_t flags) = 0;
    virtual ~IMp3Decoder() = default;
};
