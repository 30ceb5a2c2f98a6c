#!/usr/bin/env python3
"""Where cuts fall with --best-pause-within, on books read by real voices.

Uses the books of real-voices.py (the asterisk-core-sounds prompts with
pauses at known places: 0.35 to 0.8 s between sentences, 1.6 to 3 s between
paragraphs, 4 s before a chapter every 4 minutes) and plans each with the
first pause after the track length (the default) and with the longest pause
within N minutes after it. For each it prints how many cuts fall at a
paragraph or chapter break, at a chapter break, and how the track lengths
spread (shortest, median, longest, standard deviation; the last track left
out). Not part of the test suite:
  bench/best-pause.py --exe build/src/cli/korvane-split [--work DIR] [--minutes 30]
"""

import argparse
import importlib.util
import os
import statistics
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
voices_spec = importlib.util.spec_from_file_location("real_voices", os.path.join(HERE, "real-voices.py"))
rv = importlib.util.module_from_spec(voices_spec)
voices_spec.loader.exec_module(rv)
# The voices whose package is installed.
rv.VOICES = [v for v in rv.VOICES if os.path.isdir(os.path.join(rv.SOUNDS, v[1]))]

SETTINGS = [
    ("Podcast preset", ["--preset", "podcast"]),
    ("pauses over 300 ms, auto", ["--noise", "auto", "--min-silence", "300"]),
    ("Audiobook preset", ["--preset", "audiobook"]),
]
WINDOWS = [0, 1, 2]
LENGTHS = [120, 300]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "korvane-real-voices"))
    parser.add_argument("--minutes", type=int, default=15)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    books = rv.make_books(args.work, args.minutes)
    print("| setting | length | window | cuts | at paragraph or chapter | at chapter | in no pause | "
          "tracks: shortest / median / longest / stdev (s) |")
    print("|---|---|---|---|---|---|---|---|")
    for label, options in SETTINGS:
        for length in LENGTHS:
            for window in WINDOWS:
                cuts_total = breaks = chapters = outside = 0
                lengths = []
                for (language, variant), (mp3, pauses) in sorted(books.items()):
                    if variant not in ("clean", "noisy"):
                        continue
                    extra = ["--track-length", str(length)]
                    if window:
                        extra += ["--best-pause-within", str(window)]
                    cuts, _, code = rv.plan(args.exe, mp3, options + extra)
                    if code != 0:
                        continue
                    cuts_total += len(cuts)
                    previous = 0.0
                    for c in cuts:
                        lengths.append(c - previous)
                        previous = c
                        gap = [b - a for a, b in pauses if a <= c - rv.DELAY <= b]
                        if not gap:
                            outside += 1
                        elif gap[0] >= 1.5:
                            breaks += 1
                            chapters += 1 if gap[0] >= 3.9 else 0
                spread = "%.0f / %.0f / %.0f / %.1f" % (min(lengths), statistics.median(lengths), max(lengths),
                                                        statistics.pstdev(lengths)) if lengths else "-"
                print("| %s | %d | %s | %d | %d (%.0f %%) | %d | %d | %s |" % (
                    label, length, "%d min" % window if window else "first pause", cuts_total, breaks,
                    100.0 * breaks / max(cuts_total, 1), chapters, outside, spread))


if __name__ == "__main__":
    main()
