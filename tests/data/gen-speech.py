#!/usr/bin/env python3
"""Writes a speech-like mono test signal (16-bit WAV) and the positions of its
long pauses.

The signal is made of "syllables": bursts of 100-400 ms, each a mix of
low-passed noise and a few harmonics of a voice-like pitch under a sine-squared
envelope. Syllables are grouped into phrases (40-80 ms gaps between
syllables), phrases into sentences (0.3 s pauses between phrases), and
sentences are separated by 1.0-2.0 s pauses. A faint noise floor (about
-66 dBFS) runs underneath, so pauses are quiet but not digital silence.

Only the standard library is used and every random choice comes from
random.Random(seed), so the same arguments give the same bytes.

Usage: gen-speech.py SEED SECONDS RATE OUT.wav PAUSES.txt
PAUSES.txt gets one line per pause between sentences: "<start> <end>" in
seconds of the source signal (three decimals, sample-exact before rounding).
"""

import array
import math
import random
import sys
import wave


def main():
    seed, seconds, rate = int(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3])
    out_wav, out_pauses = sys.argv[4], sys.argv[5]
    rng = random.Random(seed)
    total = int(seconds * rate)
    samples = array.array("h", bytes(2 * total))

    floor_amp = 16.0  # in 16-bit units: about -66 dBFS
    for i in range(total):
        samples[i] = int(rng.uniform(-floor_amp, floor_amp))

    def syllable(start, length):
        """Adds one burst at sample `start`, `length` samples long."""
        f0 = rng.uniform(100.0, 220.0)
        peak = rng.uniform(0.25, 0.55) * 32767.0
        noise_mix = rng.uniform(0.2, 0.6)
        harmonics = [(k, rng.uniform(0.3, 1.0) / k) for k in range(1, 6)]
        norm = sum(a for _, a in harmonics)
        lp = 0.0
        w = 2.0 * math.pi * f0 / rate
        for n in range(length):
            env = math.sin(math.pi * n / length) ** 2
            voiced = sum(a * math.sin(w * k * n) for k, a in harmonics) / norm
            lp = 0.6 * lp + 0.4 * rng.uniform(-1.0, 1.0)
            value = peak * env * ((1.0 - noise_mix) * voiced + noise_mix * 2.0 * lp)
            i = start + n
            v = samples[i] + int(value)
            samples[i] = max(-32768, min(32767, v))

    pauses = []
    pos = int(0.5 * rate)          # lead-in
    tail = int(2.5 * rate)         # room for the last sentence to end
    while pos + tail < total:
        for phrase in range(rng.randint(2, 4)):
            if phrase > 0:
                pos += int(0.3 * rate)
            for syl in range(rng.randint(3, 6)):
                if syl > 0:
                    pos += int(rng.uniform(0.04, 0.08) * rate)
                length = int(rng.uniform(0.1, 0.4) * rate)
                if pos + length >= total:
                    break
                syllable(pos, length)
                pos += length
        gap = int(rng.uniform(1.0, 2.0) * rate)
        if pos + gap + tail < total:
            pauses.append((pos, pos + gap))
        pos += gap

    with wave.open(out_wav, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        if sys.byteorder != "little":
            samples.byteswap()
        w.writeframes(samples.tobytes())
    with open(out_pauses, "w") as f:
        for a, b in pauses:
            f.write(f"{a / rate:.3f} {b / rate:.3f}\n")


if __name__ == "__main__":
    main()
