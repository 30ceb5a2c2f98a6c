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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--data", required=True)
    args, rest = parser.parse_known_args()
    base.EXE, base.DATA = os.path.abspath(args.exe), os.path.abspath(args.data)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
