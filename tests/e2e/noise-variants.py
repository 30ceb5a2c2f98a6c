#!/usr/bin/env python3
"""Where each noise level cuts a speech-like recording under noise.

Makes a 40-minute speech-like signal with known sentence pauses
(tests/data/gen-speech.py: 5 minutes, repeated), then variants of it with
sox: clean, quieter, louder, pink and brown noise, hum, and noise that starts
halfway. Each variant (64 kbit/s mono, like the speech fixtures) is split by
korvane-split with every noise level (low, medium, high, auto), the minimum
silence of the audiobook (1400 ms) and podcast (800 ms) presets and track
lengths of 300, 600 and 900 s. For every run it prints how many cuts lie
inside a sentence pause, and the cuts that do not (or that the run found no
pause at all).

Not part of the test suite (it runs for several minutes):
  tests/e2e/noise-variants.py --exe build/src/cli/korvane-split [--work DIR]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_split  # noqa: E402  (the frame reader)

HERE = os.path.dirname(os.path.abspath(__file__))
GEN = os.path.join(HERE, "..", "data", "gen-speech.py")
RATE = 44100
PART = 300.0   # seconds of generated signal, repeated
REPEATS = 8
DELAY = 1105 / RATE  # LAME's encoder and decoder delay

# name, sox effects on the speech, noise to mix in (sox synth arguments, gain dB) or None
VARIANTS = [
    ("clean", [], None),
    ("quiet -8 dB", ["gain", "-8"], None),
    ("loud +4 dB", ["gain", "4"], None),
    ("pink -45 dBFS", [], (["pinknoise"], -45 + 16.2)),
    ("pink -32 dBFS", [], (["pinknoise"], -32 + 16.2)),
    ("brown -38 dBFS", [], (["brownnoise"], -38 + 8.0)),
    ("hum 50 Hz -40 dBFS", [], (["sine", "50", "sine", "100", "sine", "150"], None)),
    ("pink -35 dBFS from halfway", [], (["pinknoise"], -35 + 16.2)),
]
NOISES = ["low", "medium", "high", "auto"]


def sh(args, **kw):
    return subprocess.run(args, check=True, capture_output=True, **kw)


def make_variants(work):
    base = os.path.join(work, "base.wav")
    pauses_file = os.path.join(work, "pauses.txt")
    if not os.path.exists(base):
        sh([sys.executable, GEN, "11", str(PART), str(RATE), base, pauses_file])
    pauses = []
    with open(pauses_file) as f:
        part = [tuple(map(float, line.split())) for line in f if line.strip()]
    for k in range(REPEATS):
        pauses += [(a + k * PART, b + k * PART) for a, b in part]
    long_wav = os.path.join(work, "long.wav")
    if not os.path.exists(long_wav):
        sh(["sox", "-R", "-D", base, long_wav, "repeat", str(REPEATS - 1)])
    seconds = PART * REPEATS
    files = {}
    for name, effects, noise in VARIANTS:
        mp3 = os.path.join(work, name.replace(" ", "_") + ".mp3")
        files[name] = mp3
        if os.path.exists(mp3):
            continue
        speech = os.path.join(work, "speech.wav")
        sh(["sox", "-R", "-D", long_wav, speech] + effects)
        source = speech
        if noise:
            synth, gain = noise
            noise_wav = os.path.join(work, "noise.wav")
            if synth[0] == "sine":
                # Three sines in three channels, averaged into one: about
                # -7.8 dBFS RMS before the gain, -40 dBFS after it.
                args = ["sox", "-R", "-D", "-r", str(RATE), "-c", "3", "-n", "-c", "1", "-b", "16", noise_wav,
                        "synth", str(seconds)] + synth + ["remix", "-", "gain", "-32.2"]
            elif "halfway" in name:
                args = ["sox", "-R", "-D", "-n", "-r", str(RATE), "-c", "1", "-b", "16", noise_wav,
                        "synth", str(seconds / 2)] + synth + ["gain", "%.1f" % gain, "pad", str(seconds / 2), "0"]
            else:
                args = ["sox", "-R", "-D", "-n", "-r", str(RATE), "-c", "1", "-b", "16", noise_wav,
                        "synth", str(seconds)] + synth + ["gain", "%.1f" % gain]
            sh(args)
            mixed = os.path.join(work, "mixed.wav")
            sh(["sox", "-R", "-D", "-m", speech, noise_wav, mixed])
            source = mixed
        sh(["lame", "--quiet", "-t", "-b", "64", "-m", "m", source, mp3])
    return files, pauses


def cut_times(out_dir):
    times, t = [], 0.0
    tracks = test_split.tracks_of(out_dir)
    for path in tracks[:-1]:
        t += test_split.Track(path).seconds()
        times.append(t)
    return times


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "korvane-noise-variants"))
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    files, pauses = make_variants(args.work)
    out = os.path.join(args.work, "out")

    print("| variant | min. silence | track length | " + " | ".join(NOISES) + " |")
    print("|---|---|---|" + "---|" * len(NOISES))
    for name, _, _ in VARIANTS:
        for minimum in (1400, 800):
            for length in (300, 600, 900):
                cells = []
                for noise in NOISES:
                    shutil.rmtree(out, ignore_errors=True)
                    os.mkdir(out)
                    p = subprocess.run([args.exe, "-q", "-o", out, "--tags", "none", "--noise", noise,
                                        "--min-silence", str(minimum), "--track-length", str(length), files[name]],
                                       capture_output=True, text=True)
                    cuts = cut_times(out)
                    bad = [c for c in cuts if not any(a <= c - DELAY <= b for a, b in pauses)]
                    cell = "%d/%d in pauses" % (len(cuts) - len(bad), len(cuts))
                    if bad:
                        cell += " (outside: " + ", ".join("%.1f" % c for c in bad[:4]) + ")"
                    if p.returncode != 0:
                        cell += " **exit %d**" % p.returncode
                    cells.append(cell)
                print("| %s | %d ms | %d s | %s |" % (name, minimum, length, " | ".join(cells)), flush=True)


if __name__ == "__main__":
    main()
