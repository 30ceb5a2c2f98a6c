#!/usr/bin/env python3
"""How well and how fast korvane-split --find-chapters finds chapters.

Builds books of real recorded voices with spoken chapter headings and
decoys (tests/e2e/chapter_book.py: Debian's telephone prompts in English and
French, headings by flite and espeak-ng voices after long pauses, scene
breaks and "chapter" inside sentences), each with pauses of digital silence
and again with the noise floor of a real recording (pink noise at -57 dBFS
under the whole book), plans each with
`korvane-split --find-chapters --dry-run` and prints:
  - headings found: a track starts inside the pause before the heading;
  - false chapters per hour: tracks started by a found chapter where no
    heading is;
  - English headings titled with the right number;
  - the CPU time (user + sys) and peak memory of the plan beside
    `mpg123 -q -t -4 -m` on the same file, measured in the same run (best of
    three each); `-2` for the books' 22.05 kHz, which `-4` refuses.

The material (some 40 MB per hour of book) stays in --work, outside the
repository. Not part of the test suite:
  bench/chapter-books.py --exe build/src/cli/korvane-split [--work DIR] [--minutes 60] [--chapter-every 12 20]
"""

import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import chapter_book  # noqa: E402


ROOM_TONE_DB = -57


def timed(args):
    """Best CPU time (user + sys) of three runs and the peak memory (KB) of the last, with GNU time."""
    best, peak, out = None, 0, None
    for _ in range(3):
        p = subprocess.run(["/usr/bin/time", "-f", "%U %S %M"] + args, capture_output=True, text=True)
        user, system, peak = p.stderr.strip().splitlines()[-1].split()
        cpu = float(user) + float(system)
        best = cpu if best is None else min(best, cpu)
        peak = int(peak)
        out = p
    return best, peak, out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "korvane-chapter-books"))
    parser.add_argument("--minutes", type=int, default=60)
    parser.add_argument("--chapter-every", type=float, nargs=2, metavar=("MIN", "MAX"), default=(2.5, 4.0),
                        help="minutes between chapters, drawn between MIN and MAX (default 2.5 4: many headings "
                             "an hour, the hardest case for the recogniser's share of the time)")
    args = parser.parse_args()
    chapter_every = (round(args.chapter_every[0] * 60), round(args.chapter_every[1] * 60))

    # The room tone of each book: None for pauses of digital silence, else the noise floor in dBFS.
    books = [(language, seed, options, room_tone) for room_tone in (None, ROOM_TONE_DB)
             for language, seed, options in (("English", 1, []), ("English", 2, []),
                                             ("French", 3, ["--no-heading-recognition"]))]
    # mpg123 synthesises at a quarter of the rate only from 32 kHz up.
    reference = "-4" if chapter_book.RATE >= 32000 else "-2"
    total = {"headings": 0, "found": 0, "false": 0, "english": 0, "titled": 0, "hours": 0.0}
    for language, seed, options, room_tone in books:
        mp3, truth = chapter_book.make_book(args.work, args.minutes, language, seed, chapter_every=chapter_every,
                                             room_tone=room_tone)
        plan_time, plan_peak, p = timed([args.exe, "--find-chapters", "--dry-run", "-o", args.work] + options + [mp3])
        if p.returncode != 0:
            print("%s: korvane-split failed: %s" % (mp3, p.stderr))
            continue
        ref_time, ref_peak, ref = timed(["mpg123", "-q", "-t", reference, "-m", mp3])
        if ref.returncode != 0:
            print("%s: mpg123 failed: %s" % (mp3, ref.stderr))
            continue
        tracks = chapter_book.parse_plan(p.stdout)
        r = chapter_book.score(tracks, truth)
        hours = truth["length"] / 3600
        print("%s (seed %d, %.0f min%s): %d of %d headings found, %d false chapters (%s), %d of %d English titled "
              "right; %.2f s CPU (peak %d KB) vs mpg123 -q -t %s -m %.2f s (peak %d KB): %.2fx"
              % (language, seed, truth["length"] / 60, "" if room_tone is None else ", room tone %d dB" % room_tone,
                 r["found"], r["headings"], len(r["false"]),
                 ", ".join("%.1f s" % t for t in r["false"]) or "none", r["titled"], r["english"], plan_time,
                 plan_peak, reference, ref_time, ref_peak, plan_time / ref_time))
        missed = [h for h in truth["headings"]
                  if not any(h["pause"][0] - 0.05 <= t <= h["pause"][1] + 0.02 for t, _, _ in tracks)]
        for h in missed:
            print("  missed: %.1f s %s (%s)" % (h["pause"][1], h["text"], h["voice"]))
        for h in truth["headings"]:
            hit = [t for t in tracks if h["pause"][0] - 0.05 <= t[0] <= h["pause"][1] + 0.02]
            if hit and h["title"] is not None and hit[0][1] != h["title"]:
                print("  titled %r for %r (%s, heard: %s)" % (hit[0][1], h["text"], h["voice"], hit[0][2]))
        for key in ("headings", "found", "english", "titled"):
            total[key] += r[key]
        total["false"] += len(r["false"])
        total["hours"] += hours
    if total["headings"]:
        print("All: %.1f %% of headings found, %.2f false chapters per hour, %.1f %% of English headings titled right"
              % (100.0 * total["found"] / total["headings"], total["false"] / total["hours"],
                 100.0 * total["titled"] / max(1, total["english"])))


if __name__ == "__main__":
    main()
