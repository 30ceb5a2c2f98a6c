#!/usr/bin/env python3
"""Where the presets cut books read by real human voices.

Assembles books from the recorded voice prompts of Debian's telephone
system sound packages (professional speakers in English, French and
Italian; asterisk-core-sounds-{en,fr,it}-wav), with narrator-like pauses at
known places: 0.35 to 0.8 s between sentences, 1.6 to 3 s between
paragraphs, 4 s before a chapter. Each prompt is trimmed to its speech, so
every stretch between two prompts is a pause and everything else speech.
Each book is made in five variants with sox (clean; quiet, 12 dB lower;
pink noise at -35 dBFS; 50 Hz hum with two harmonics at -40 dBFS; a level
that drifts by +-8 dB over five minutes) and encoded by lame at 64 kbit/s
mono, 22.05 kHz.

Every book is then planned with korvane-split --dry-run for each setting
(the presets as they are, and the fixed noise levels they had before) and
track length; a cut counts as "in a pause" when it lies between two prompts
(LAME's 1105-sample delay taken off). It prints one row per setting and a
table per variant, and the runs that warned "no pause" or failed.

The material (about 40 MB of wav and mp3 per language) stays in --work,
outside the repository. Not part of the test suite; it runs for minutes:
  bench/real-voices.py --exe build/src/cli/korvane-split [--work DIR] [--minutes 15]
"""

import argparse
import array
import math
import os
import random
import subprocess
import sys
import tempfile
import wave

SOUNDS = "/usr/share/asterisk/sounds"
VOICES = [("English", "en_US_f_Allison"), ("French", "fr_CA_f_June"), ("Italian", "it_IT_m_Carlo")]
RATE = 22050
DELAY = 1105 / RATE  # LAME's encoder and decoder delay
PROMPT_RATE = 8000
QUIET = 200  # |sample| below this (about -44 dBFS) at a prompt's ends is trimmed

# name, sox effects on the speech, noise to mix in (sox synth arguments and channels) or None
VARIANTS = [
    ("clean", ["gain", "-n", "-3"], None),
    ("quiet -12 dB", ["gain", "-n", "-15"], None),
    ("noisy", ["gain", "-n", "-3"], (["pinknoise"], 1, "-18.8")),  # about -35 dBFS RMS
    ("hum", ["gain", "-n", "-3"], (["sine", "50", "sine", "100", "sine", "150"], 3, "-32.2")),  # -40 dBFS
    ("drifting", None, None),  # level envelope applied before resampling
]
# label, options; the old fixed levels for comparison
SETTINGS = [
    ("Audiobook preset", ["--preset", "audiobook"], True),
    ("Podcast preset", ["--preset", "podcast"], True),
    ("Pause Based preset", ["--preset", "pause"], False),
    ("old Audiobook (medium)", ["--preset", "audiobook", "--noise", "medium"], True),
    ("old Podcast (high)", ["--preset", "podcast", "--noise", "high"], True),
    ("old Pause Based (medium)", ["--preset", "pause", "--noise", "medium"], False),
]
LENGTHS = [120, 300]


def sh(args):
    return subprocess.run(args, check=True, capture_output=True)


def read_prompt(path):
    with wave.open(path) as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2 or w.getframerate() != PROMPT_RATE:
            return None
        samples = array.array("h", w.readframes(w.getnframes()))
    begin, end = 0, len(samples)
    while begin < end and abs(samples[begin]) < QUIET:
        begin += 1
    while end > begin and abs(samples[end - 1]) < QUIET:
        end -= 1
    return samples[begin:end]


def assemble(voice, minutes, rng):
    """The book's samples at 8 kHz and its pauses (start, end) in seconds."""
    folder = os.path.join(SOUNDS, voice)
    prompts = []
    for root, _, names in os.walk(folder):
        for name in sorted(names):
            if name.endswith(".wav"):
                s = read_prompt(os.path.join(root, name))
                if s is not None and len(s) >= 1.2 * PROMPT_RATE:
                    prompts.append(s)
    if not prompts:
        sys.exit("no prompts in %s: apt-get install asterisk-core-sounds-{en,fr,it}-wav" % folder)
    book = array.array("h")
    pauses = []
    total = minutes * 60 * PROMPT_RATE
    sentence, chapter_at = 0, 240
    while len(book) < total:
        rng.shuffle(prompts)
        for s in prompts:
            if len(book) >= total:
                break
            if book:
                sentence += 1
                t = len(book) / PROMPT_RATE
                if t >= chapter_at:
                    gap, chapter_at = 4.0, chapter_at + 240
                elif sentence % rng.randint(3, 6) == 0:
                    gap = rng.uniform(1.6, 3.0)
                else:
                    gap = rng.uniform(0.35, 0.8)
                n = int(gap * PROMPT_RATE)
                pauses.append((t, t + n / PROMPT_RATE))
                book.extend(array.array("h", bytes(2 * n)))
            book.extend(s)
    return book, pauses


def write_wav(path, samples, rate=PROMPT_RATE):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(samples.tobytes())


def drift(samples):
    """+-8 dB over a five-minute period, on a copy normalised to -11 dBFS peak
    so that +8 dB never clips."""
    peak = max(1, max(abs(x) for x in samples))
    scale = 32767 * 10 ** (-11 / 20) / peak
    out = array.array("h", bytes(2 * len(samples)))
    period = 300 * PROMPT_RATE
    for i, x in enumerate(samples):
        g = scale * 10 ** (8 * math.sin(2 * math.pi * i / period) / 20)
        out[i] = max(-32768, min(32767, int(x * g)))
    return out


def make_books(work, minutes):
    books = {}
    for language, voice in VOICES:
        rng = random.Random(language)
        base8k = os.path.join(work, language + "-8k.wav")
        pauses_file = os.path.join(work, language + "-pauses.txt")
        if not os.path.exists(base8k):
            samples, pauses = assemble(voice, minutes, rng)
            write_wav(base8k, samples)
            with open(pauses_file, "w") as f:
                f.writelines("%.6f %.6f\n" % p for p in pauses)
        with open(pauses_file) as f:
            pauses = [tuple(map(float, line.split())) for line in f if line.strip()]
        with wave.open(base8k) as w:
            seconds = w.getnframes() / PROMPT_RATE
        for name, effects, noise in VARIANTS:
            mp3 = os.path.join(work, "%s-%s.mp3" % (language, name.split()[0]))
            books[(language, name)] = (mp3, pauses)
            if os.path.exists(mp3):
                continue
            source8k = base8k
            if effects is None:
                with wave.open(base8k) as w:
                    samples = array.array("h", w.readframes(w.getnframes()))
                source8k = os.path.join(work, "drift-8k.wav")
                write_wav(source8k, drift(samples))
                effects = []
            speech = os.path.join(work, "speech.wav")
            sh(["sox", "-R", "-D", source8k, "-r", str(RATE), speech] + effects)
            source = speech
            if noise:
                synth, channels, gain = noise
                noise_wav = os.path.join(work, "noise.wav")
                sh(["sox", "-R", "-D", "-r", str(RATE), "-c", str(channels), "-n", "-c", "1", "-b", "16",
                    noise_wav, "synth", "%.3f" % seconds] + synth + ["remix", "-", "gain", gain])
                mixed = os.path.join(work, "mixed.wav")
                sh(["sox", "-R", "-D", "-m", speech, noise_wav, mixed])
                source = mixed
            sh(["lame", "--quiet", "-t", "-b", "64", "-m", "m", source, mp3])
    return books


def plan(exe, mp3, options):
    """Cut times (s) of a dry run, whether it warned "no pause", its status."""
    p = subprocess.run([exe, "--dry-run", "-o", "plan"] + options + [mp3], capture_output=True, text=True)
    cuts = []
    for line in p.stdout.splitlines()[1:]:
        if ": start " in line:
            text = line.split(": start ", 1)[1].split(",", 1)[0]
            t = 0.0
            for part in text.split(":"):
                t = t * 60 + float(part)
            cuts.append(t)
    return cuts, "no pause" in p.stderr, p.returncode


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "korvane-real-voices"))
    parser.add_argument("--minutes", type=int, default=15)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    books = make_books(args.work, args.minutes)

    totals = {label: [0, 0, 0, 0] for label, _, _ in SETTINGS}  # in pauses, cuts, warnings, runs
    rows = []
    for (language, variant), (mp3, pauses) in books.items():
        for label, options, lengths in SETTINGS:
            for length in (LENGTHS if lengths else [None]):
                extra = ["--track-length", str(length)] if length else []
                cuts, warned, code = plan(args.exe, mp3, options + extra)
                bad = [c for c in cuts if not any(a <= c - DELAY <= b for a, b in pauses)]
                t = totals[label]
                t[0] += len(cuts) - len(bad)
                t[1] += len(cuts)
                t[2] += 1 if warned else 0
                t[3] += 1
                rows.append((language, variant, label, length, len(cuts) - len(bad), len(cuts), warned, code))
    print("| setting | cuts in pauses | runs | \"no pause\" warnings |")
    print("|---|---|---|---|")
    for label, _, _ in SETTINGS:
        inside, cuts, warned, runs = totals[label]
        print("| %s | %d/%d (%.0f %%) | %d | %d |" % (label, inside, cuts, 100.0 * inside / max(cuts, 1), runs,
                                                     warned))
    print()
    print("| book | variant | setting | length | in pauses | warned | exit |")
    print("|---|---|---|---|---|---|---|")
    for language, variant, label, length, inside, cuts, warned, code in rows:
        print("| %s | %s | %s | %s | %d/%d | %s | %d |" % (language, variant, label, length or "5", inside, cuts,
                                                          "yes" if warned else "", code))


if __name__ == "__main__":
    main()
