#!/usr/bin/env python3
"""End-to-end tests of korvane-split in a hostile setting: signals from the
terminal and from a closed pipe, links and folders placed in the destination
where the run writes its files.

Usage: test_hostile.py --exe KORVANE_SPLIT --data TESTS_DATA [unittest args]
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import time
import unittest

import test_split as base
from test_split import TempDirTest, Track, ffmpeg_errors

CANCELLED = 11
WRITE_ERROR = 13


def long_book(directory):
    """80 minutes (75 MB) of one CBR fixture as book.mp3; returns its audio frames."""
    with open(os.path.join(base.DATA, "tone-cbr.mp3"), "rb") as f:
        part = f.read()
    with open(os.path.join(directory, "book.mp3"), "wb") as f:
        for _ in range(160):
            f.write(part)
    return Track(os.path.join(base.DATA, "tone-cbr.mp3")).audio * 160


class SignalTest(TempDirTest):
    """SIGHUP and SIGPIPE stop a run as SIGTERM does: whole tracks under
    track names, no temporary file left, the cancelled status."""

    ARGS = ["-o", "out", "--preset", "time", "--track-length", "300", "--tags", "both", "book.mp3"]

    def assert_stopped_cleanly(self, book):
        names = sorted(os.listdir(self.out))
        tracks = [n for n in names if not n.startswith(".")]
        self.assertEqual([n for n in names if n.startswith(".")], [], "temporary files left")
        self.assertTrue(1 <= len(tracks) < 16, names)
        self.assertEqual(tracks, ["Track %03d.mp3" % (i + 1) for i in range(len(tracks))])
        joined = []
        for n in tracks:
            t = Track(os.path.join(self.out, n))
            self.assertEqual(t.kinds()[-1], "id3v1", n)
            joined += t.audio
        self.assertTrue(joined == book[:len(joined)], "frames differ")
        self.assertEqual(ffmpeg_errors(os.path.join(self.out, tracks[-1])), "")

    def test_hangup(self):
        book = long_book(self.dir)
        p = subprocess.Popen([base.EXE, "-q"] + self.ARGS, cwd=self.dir, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE)
        second = os.path.join(self.out, "Track 002.mp3")
        while not os.path.exists(second) and p.poll() is None:
            time.sleep(0.002)
        p.send_signal(signal.SIGHUP)
        _, err = p.communicate(timeout=60)
        self.assertEqual(p.returncode, CANCELLED, err)
        self.assert_stopped_cleanly(book)

    def test_output_closed_by_head(self):
        book = long_book(self.dir)
        command = " ".join(["'%s'" % base.EXE] + ["'%s'" % a for a in self.ARGS])
        p = subprocess.run(["bash", "-c", command + " | head -1; echo \"status ${PIPESTATUS[0]}\" >&2"],
                           cwd=self.dir, capture_output=True, text=True, timeout=120)
        self.assertRegex(p.stdout, r'^Wrote "out/Track 001\.mp3": start 0:00\.000')
        self.assertEqual(p.stdout.count("\n"), 1, p.stdout)
        self.assertIn("status %d" % CANCELLED, p.stderr)
        self.assert_stopped_cleanly(book)


class LinkTest(TempDirTest):
    """Links and folders put where the run writes: a file outside the
    destination, or a source, never receives the run's bytes, and what the
    run cannot write fails it with the path and the reason."""

    def setUp(self):
        super().setUp()
        shutil.copy(os.path.join(base.DATA, "tone-cbr.mp3"), os.path.join(self.dir, "book.mp3"))
        self.victim = os.path.join(self.dir, "victim.txt")
        with open(self.victim, "w") as f:
            f.write("keep me")

    def read(self, path):
        with open(path, "rb") as f:
            return f.read()

    def run_split(self, args):
        return subprocess.run([base.EXE, "-q", "-o", "out"] + args + ["book.mp3"], cwd=self.dir,
                              capture_output=True, text=True, timeout=120)

    def test_links_named_like_the_playlist_and_a_track(self):
        book = self.read(os.path.join(self.dir, "book.mp3"))
        cases = [
            # name in out/, link target, exit status, what stderr says
            ("Track.m3u", self.victim, 0, None),
            ("Track.m3u", os.path.join(self.dir, "book.mp3"), WRITE_ERROR,
             "out/Track.m3u: it would replace the source file"),
            ("Track 001.mp3", self.victim, 0, None),
        ]
        for name, target, status, message in cases:
            with self.subTest(name=name, target=os.path.basename(target)):
                shutil.rmtree(self.out)
                os.mkdir(self.out)
                os.symlink(target, os.path.join(self.out, name))
                p = self.run_split(["--playlist", "--overwrite"])
                self.assertEqual(p.returncode, status, p.stderr)
                self.assertEqual(self.read(self.victim), b"keep me")
                self.assertEqual(self.read(os.path.join(self.dir, "book.mp3")), book)
                if message:
                    self.assertIn(message, p.stderr)
                    self.assertTrue(os.path.islink(os.path.join(self.out, name)))
                else:
                    self.assertFalse(os.path.islink(os.path.join(self.out, name)))
                self.assertEqual(Track(os.path.join(self.out, "Track 001.mp3")).audio,
                                 Track(os.path.join(self.dir, "book.mp3")).audio)
                self.assertEqual([n for n in os.listdir(self.out) if n.startswith(".")], [])

    def test_folder_named_like_the_playlist(self):
        os.mkdir(os.path.join(self.out, "Track.m3u"))
        p = self.run_split(["--playlist"])
        self.assertEqual(p.returncode, WRITE_ERROR, p.stderr)
        self.assertIn("Error writing file. out/Track.m3u: Is a directory", p.stderr)
        self.assertNotIn("successfully split", p.stdout + p.stderr)
        self.assertTrue(os.path.isdir(os.path.join(self.out, "Track.m3u")))

    def test_track_swapped_for_a_link_before_its_total(self):
        """While the run goes on, track 1 is replaced by a link to a tagged
        file elsewhere; the total written into every track at the end must
        not reach that file, and the run says which track it could not
        number."""
        long_book(self.dir)
        victim = os.path.join(self.dir, "victim.mp3")
        p = subprocess.Popen([base.EXE, "-q", "-o", "out", "--preset", "time", "--track-length", "300",
                              "--track-total", "book.mp3"], cwd=self.dir, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
        first, second = os.path.join(self.out, "Track 001.mp3"), os.path.join(self.out, "Track 002.mp3")
        while not os.path.exists(second) and p.poll() is None:
            time.sleep(0.002)
        self.assertIsNone(p.poll(), "the run ended before the trap was set")
        shutil.move(first, victim)
        os.symlink(victim, first)
        before = self.read(victim)
        _, err = p.communicate(timeout=120)
        self.assertEqual(p.returncode, WRITE_ERROR, err)
        self.assertIn("out/Track 001.mp3: another file was put in its place", err)
        self.assertEqual(self.read(victim), before, "the total was written through the link")
        self.assertTrue(b"\xff\xfe2\x00/\x00" in self.read(second)[:400], "the other tracks get their total")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--data", required=True)
    args, rest = parser.parse_known_args()
    base.EXE, base.DATA = os.path.abspath(args.exe), os.path.abspath(args.data)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
