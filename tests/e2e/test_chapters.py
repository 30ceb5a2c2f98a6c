#!/usr/bin/env python3
"""End-to-end: chapters found in the speech (korvane-split --find-chapters).

A three-minute book read by a real voice (Debian's telephone prompts) with
three spoken headings by flite and espeak-ng voices (a prologue at the
start, two chapters after long pauses) and two decoys (a scene break: a
long pause without heading; "chapter" said inside a sentence) is built at
test time by chapter_book.py, once per run.

Usage: test_chapters.py --exe KORVANE_SPLIT [unittest args]
"""

import argparse
import array
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chapter_book  # noqa: E402

EXE = ""
WORK = tempfile.TemporaryDirectory(prefix="korvane-chapters-")
_book = None


def book():
    global _book
    if _book is None:
        _book = chapter_book.make_book(WORK.name, 3, seed=2, chapter_every=(50, 60), decoy_every=(15, 25))
    return _book


def run(*args):
    return subprocess.run([EXE, *args], capture_output=True, text=True, timeout=300)


def cut_in_two(mp3, name, at):
    """The book in two files, cut at `at` seconds (ffmpeg, frames copied)."""
    parts = [os.path.join(WORK.name, "%s %d.mp3" % (name, i)) for i in (1, 2)]
    for part, span in zip(parts, (["-i", mp3, "-t", str(at)], ["-ss", str(at), "-i", mp3])):
        subprocess.run(["ffmpeg", "-v", "error", "-y", *span, "-c", "copy", part], check=True)
    return parts


def plan(*args):
    p = run("--find-chapters", "--dry-run", "-o", WORK.name, *args)
    assert p.returncode == 0, p.stderr
    return [t[1:] for t in chapter_book.parse_plan(p.stdout)], p.stdout


class FindChaptersTest(unittest.TestCase):
    def test_headings_found_decoys_left(self):
        mp3, truth = book()
        self.assertEqual(len(truth["headings"]), 3)
        self.assertTrue(truth["scene_breaks"] and truth["in_text"])
        p = run("--find-chapters", "--dry-run", "-o", WORK.name, mp3)
        self.assertEqual(p.returncode, 0, p.stderr)
        tracks = chapter_book.parse_plan(p.stdout)
        result = chapter_book.score(tracks, truth)
        # Every track starts in the pause before a heading: none at the
        # scene break or the sentence that says "chapter".
        self.assertEqual(len(tracks), 3, p.stdout)
        self.assertEqual(result["found"], 3, p.stdout)
        self.assertEqual(result["false"], [], p.stdout)
        self.assertEqual([t[1] for t in tracks], ["Prologue", "Chapter 56", "Chapter 57"], p.stdout)
        self.assertEqual(tracks[1][2], "heading recognised: chapter fifty six")

    def test_tracks_start_with_their_heading(self):
        mp3, truth = book()
        out = os.path.join(WORK.name, "split")
        os.makedirs(out, exist_ok=True)
        p = run("--find-chapters", "-o", out, "--prefix", "Book", mp3)
        self.assertEqual(p.returncode, 0, p.stderr)
        names = sorted(n for n in os.listdir(out) if n.endswith(".mp3"))
        self.assertEqual(names, ["Book 001.mp3", "Book 002.mp3", "Book 003.mp3"])
        from mutagen.id3 import ID3
        self.assertIn("Chapter 56", str(ID3(os.path.join(out, names[1]))["TIT2"]))
        # Quiet first, then the heading within 1.5 s (the cut lies in the
        # pause, at most 1.5 s before the heading).
        pcm = subprocess.run(["ffmpeg", "-v", "error", "-i", os.path.join(out, names[1]), "-t", "3", "-ac", "1",
                              "-ar", "8000", "-f", "s16le", "-"], capture_output=True, check=True).stdout
        samples = array.array("h", pcm)
        loud = [i for i, s in enumerate(samples) if abs(s) > 1000]
        self.assertTrue(loud, "no speech in the first 3 s")
        self.assertGreater(loud[0], 0.1 * 8000)
        self.assertLess(loud[0], 1.7 * 8000)

    def test_long_chapters_cut_further(self):
        mp3, truth = book()
        p = run("--find-chapters", "--split-long-chapters", "--track-length", "30", "--dry-run", "-o", WORK.name,
                mp3)
        self.assertEqual(p.returncode, 0, p.stderr)
        tracks = chapter_book.parse_plan(p.stdout)
        self.assertGreater(len(tracks), 4, p.stdout)
        self.assertEqual(chapter_book.score(tracks, truth)["found"], 3, p.stdout)
        # The tracks inside a chapter keep its title.
        second, third = truth["headings"][1]["pause"][0], truth["headings"][2]["pause"][0]
        inside = [t[1] for t in tracks if second < t[0] < third]
        self.assertGreater(len(inside), 1, p.stdout)
        self.assertEqual(set(inside), {"Chapter 56"}, p.stdout)

    def test_structure_alone_numbers_by_place(self):
        mp3, truth = book()
        p = run("--find-chapters", "--no-heading-recognition", "--dry-run", "-o", WORK.name, mp3)
        self.assertEqual(p.returncode, 0, p.stderr)
        tracks = chapter_book.parse_plan(p.stdout)
        self.assertEqual([t[1] for t in tracks], ["Chapter 1", "Chapter 2", "Chapter 3"], p.stdout)
        self.assertEqual({t[2] for t in tracks}, {"long pause and short announcement"})

    def test_sparse_pass_finds_what_the_full_pass_finds(self):
        # The default level pass decodes a fraction of the frames; decoding
        # every one must give the same tracks at the same places, with pauses
        # of digital silence and over a room tone alike. The line between
        # quiet and voice comes from a sample of the book, which may set it a
        # step apart and move a soft onset by one frame (26 ms).
        quiet = book()[0]
        noisy = chapter_book.make_book(WORK.name, 3, seed=2, chapter_every=(50, 60), decoy_every=(15, 25),
                                       room_tone=-57)[0]
        for mp3 in (quiet, noisy):
            with self.subTest(mp3=os.path.basename(mp3)):
                plans = []
                for extra in ([], ["--full-analysis"]):
                    p = run("--find-chapters", "--no-heading-recognition", "--dry-run", "-o", WORK.name, *extra, mp3)
                    self.assertEqual(p.returncode, 0, p.stderr)
                    plans.append(chapter_book.parse_plan(p.stdout))
                self.assertEqual(len(plans[1]), 3, plans[1])
                self.assertEqual([t[1:] for t in plans[0]], [t[1:] for t in plans[1]])
                for sparse, full in zip(plans[0], plans[1]):
                    self.assertAlmostEqual(sparse[0], full[0], delta=0.027, msg=(plans[0], plans[1]))

    def test_merged_files_read_as_one_book(self):
        # The book in two files, cut once inside a chapter's text and once in
        # the pause before a heading: merged, each gives the tracks of the
        # whole book. The file that starts inside Chapter 56 continues it
        # (its first sentence is no heading), and the one that starts in the
        # pause before Chapter 57 starts it.
        mp3, truth = book()
        inside = (truth["headings"][1]["pause"][1] + truth["headings"][2]["pause"][0]) / 2
        before = sum(truth["headings"][2]["pause"]) / 2
        whole = [t[1:] for t in chapter_book.parse_plan(
            run("--find-chapters", "--dry-run", "-o", WORK.name, mp3).stdout)]
        self.assertEqual([t[0] for t in whole], ["Prologue", "Chapter 56", "Chapter 57"])
        for name, at in (("inside a chapter", inside), ("before a heading", before)):
            with self.subTest(name):
                parts = cut_in_two(mp3, name, at)
                p = run("--find-chapters", "--dry-run", "-o", WORK.name, *parts)
                self.assertEqual(p.returncode, 0, p.stderr)
                self.assertEqual([t[1:] for t in chapter_book.parse_plan(p.stdout)], whole, p.stdout)
                p = run("--find-chapters", "--no-heading-recognition", "--dry-run", "-o", WORK.name, *parts)
                self.assertEqual([t[1] for t in chapter_book.parse_plan(p.stdout)],
                                 ["Chapter 1", "Chapter 2", "Chapter 3"], p.stdout)

    def test_files_split_separately_are_one_book(self):
        # The same two-file book split each file on its own: the file that
        # starts inside Chapter 56 ends that track and starts another of
        # the same chapter, titled after it (its first words, which on their
        # own pass for a heading, are none), and numbers by place count on
        # across the files. Starting in the pause before a heading, the
        # file starts that chapter, as merged.
        mp3, truth = book()
        sentence = truth["headings"][1]["pause"][1] + 14.2
        before = sum(truth["headings"][2]["pause"]) / 2
        whole, _ = plan(mp3)
        self.assertEqual([t[0] for t in whole], ["Prologue", "Chapter 56", "Chapter 57"])
        places = ["Chapter 1", "Chapter 2", "Chapter 3"]
        for name, at, join in (("separate inside a chapter", sentence, 1), ("separate before a heading", before, 0)):
            with self.subTest(name):
                parts = cut_in_two(mp3, name, at)
                if join:
                    alone, out = plan(parts[1])
                    self.assertIsNotNone(alone[0][0], "the second file alone opens with no heading:\n" + out)
                tracks, out = plan("--separate", *parts)
                self.assertEqual(tracks, whole[:2] + whole[1:2] * join + whole[2:], out)
                tracks, out = plan("--separate", "--no-heading-recognition", *parts)
                self.assertEqual([t[0] for t in tracks], places[:2] + places[1:2] * join + places[2:], out)

    def test_options_that_exclude_each_other(self):
        mp3, _ = book()
        for args in (["--chapters", "--find-chapters"], ["--no-heading-recognition"]):
            p = run(*args, "--dry-run", "-o", WORK.name, mp3)
            self.assertEqual(p.returncode, 2, args)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    args, rest = parser.parse_known_args()
    EXE = args.exe
    try:
        unittest.main(argv=[sys.argv[0]] + rest)
    finally:
        WORK.cleanup()
