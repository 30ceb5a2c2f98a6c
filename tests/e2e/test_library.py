#!/usr/bin/env python3
"""End-to-end tests of korvane-split --library: a small library built in the
test (nested author/book folders, a book in three parts named "Part 1, 2,
10", a folder named in Latin-1, a broken book, a folder without MP3 files),
its tracks checked against the sources frame by frame with the frame reader
of test_split.py, their tags read by mutagen.

Usage: test_library.py --exe KORVANE_SPLIT --data TESTS_DATA [unittest args]
"""

import argparse
import hashlib
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_split as base  # noqa: E402  (the frame reader and the helpers)

LATIN1_BOOK = b"Verne/Le tour du monde \xe9t\xe9"   # "été" in ISO-8859-1: no UTF-8
BOOKS = {
    # path under the library (bytes) -> (files in natural order, album, artist)
    b"Doyle, Arthur/Hound": (["Part 1.mp3", "Part 2.mp3", "Part 10.mp3"], "The Hound", "Arthur Doyle"),
    b"Austen/Emma": (["emma.mp3"], "Emma", "Jane Austen"),
    LATIN1_BOOK: (["tour.mp3"], "Le tour", "Jules Verne"),
}
FIXTURES = {"Part 1.mp3": "speech1.mp3", "Part 2.mp3": "speech2.mp3", "Part 10.mp3": "speech3.mp3",
            "emma.mp3": "speech2.mp3", "tour.mp3": "speech3.mp3"}


def tag(path, album, artist):
    from mutagen.id3 import ID3, TALB, TPE1
    tags = ID3(path)
    tags.delall("TALB")
    tags.delall("TPE1")
    tags.add(TALB(encoding=3, text=album))
    tags.add(TPE1(encoding=3, text=artist))
    tags.save(path)


def snapshot(root):
    """Every file under root (bytes paths) with its size, time and inode."""
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            st = os.stat(path)
            files[os.path.relpath(path, root)] = (st.st_size, st.st_mtime_ns, st.st_ino)
    return files


def digest(root):
    sums = {}
    for p in snapshot(root):
        with open(os.path.join(root, p), "rb") as f:
            sums[p] = hashlib.sha256(f.read()).hexdigest()
    return sums


def run(args, cwd):
    p = subprocess.run([base.EXE] + args, cwd=cwd, capture_output=True)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


class LibraryTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="korvane-e2e-library-").encode()
        self.src = os.path.join(self.dir, b"src")
        self.out = os.path.join(self.dir, b"out")
        for folder, (files, album, artist) in BOOKS.items():
            os.makedirs(os.path.join(self.src, folder))
            for name in files:
                path = os.path.join(self.src, folder, name.encode())
                shutil.copy(os.path.join(base.DATA, FIXTURES[name]), path)
                tag(path, album, artist)
        os.makedirs(os.path.join(self.src, b"Broken"))
        with open(os.path.join(self.src, b"Broken", b"book.mp3"), "wb") as f:
            f.write(bytes(random.Random(7).getrandbits(8) for _ in range(20000)))
        os.makedirs(os.path.join(self.src, b"Notes"))
        with open(os.path.join(self.src, b"Notes", b"readme.txt"), "w") as f:
            f.write("no audio here\n")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def tracks(self, folder):
        directory = os.path.join(self.out, folder)
        return sorted(n for n in os.listdir(directory) if n.endswith(b".mp3"))

    def check_book(self, folder):
        """The book's tracks hold its sources' audio frames, in order, and its own album and author."""
        from mutagen.id3 import ID3
        files, album, artist = BOOKS[folder]
        source = []
        for name in files:
            source += base.Track(os.path.join(self.src, folder, name.encode())).audio
        names = self.tracks(folder)
        self.assertGreater(len(names), 0, folder)
        joined = []
        for name in names:
            path = os.path.join(self.out, folder, name)
            joined += base.Track(path).audio
            tags = ID3(path)
            self.assertEqual(str(tags["TALB"]), album, name)
            self.assertEqual(str(tags["TPE1"]), artist, name)
        self.assertTrue(joined == source, "%r: the tracks' frames differ from the sources'" % folder)
        self.assertEqual(base.ffmpeg_errors(os.fsdecode(os.path.join(self.out, folder, names[-1]))), "")

    def test_split_resume_and_change(self):
        sources = digest(self.src)
        args = ["--library", "src", "-o", "out", "--track-length", "20", "-j", "2"]
        status, out, err = run(args, self.dir)
        self.assertEqual(status, 8, err)
        self.assertIn("Broken: Input audio file is corrupt.", err)
        self.assertIn("Books split: 3, skipped: 0, failed: 1.", err)
        self.assertIn("Failed: Broken", err)
        for folder in BOOKS:
            self.check_book(folder)
        # Names byte for byte; no folder for the broken book or the one without MP3 files.
        self.assertEqual(sorted(os.listdir(os.path.join(self.out, b"Verne"))), [LATIN1_BOOK.split(b"/")[1]])
        self.assertEqual(sorted(os.listdir(self.out)), [b"Austen", b"Doyle, Arthur", b"Verne"])
        self.assertEqual(digest(self.src), sources, "the sources were changed")

        # Again: nothing is rewritten, each book is skipped.
        written = snapshot(self.out)
        status, out, err = run(args, self.dir)
        self.assertEqual(status, 8, err)
        self.assertIn("Books split: 0, skipped: 3, failed: 1.", err)
        self.assertEqual(out.count("skipped, split already"), 3, out)
        self.assertEqual(snapshot(self.out), written)

        # Another track length: reported, not touched, unless --overwrite.
        changed = ["--library", "src", "-o", "out", "--track-length", "45", "--tags", "both"]
        status, out, err = run(changed, self.dir)
        self.assertEqual(status, 8)
        self.assertEqual(err.count("changed since its tracks"), 3, err)
        self.assertEqual(snapshot(self.out), written)
        status, out, err = run(changed + ["--overwrite"], self.dir)
        self.assertEqual(status, 8, err)
        self.assertIn("Books split: 3, skipped: 0, failed: 1.", err)
        hound = self.tracks(b"Doyle, Arthur/Hound")
        self.assertEqual(hound, [b"Track %03d.mp3" % (i + 1) for i in range(len(hound))],
                         "tracks of the earlier run were left behind")
        for folder in BOOKS:
            self.check_book(folder)
            last = os.path.join(self.out, folder, self.tracks(folder)[-1])
            self.assertEqual(base.Track(last).kinds()[-1], "id3v1")
        self.assertEqual(digest(self.src), sources)

    def test_dry_run_plans_every_book_and_writes_nothing(self):
        status, out, err = run(["--library", "src", "-o", "out", "--track-length", "20", "--dry-run"], self.dir)
        self.assertEqual(status, 8, err)
        self.assertFalse(os.path.exists(self.out))
        planned = dict(re.findall(r"^(.*): (\d+) tracks?, [\d:]+ planned$", out, re.M))
        self.assertEqual(len(planned), 3, out)
        self.assertIn("Austen/Emma", planned)
        self.assertTrue(any(label.startswith("Verne/Le tour du monde ") for label in planned), out)
        self.assertIn("Broken: Input audio file is corrupt.", err)
        self.assertIn("Dry run: nothing was written.", out)
        # The split writes what the dry run planned.
        run(["--library", "src", "-o", "out", "--track-length", "20"], self.dir)
        self.assertEqual(int(planned["Doyle, Arthur/Hound"]), len(self.tracks(b"Doyle, Arthur/Hound")))
        self.assertEqual(int(planned["Austen/Emma"]), len(self.tracks(b"Austen/Emma")))

    def test_refusals(self):
        os.makedirs(os.path.join(self.dir, b"empty", b"sub"))
        cases = [
            # (arguments, exit status, what the message says)
            (["--library", "src", "-o", "out", "a.mp3"], 2, "--library takes no FILE operands"),
            (["--library", "src", "-o", "out", "-j", "0"], 2, "invalid value '0' for --jobs"),
            (["--library", "src", "-o", "out", "-j", "two"], 2, "invalid value 'two' for --jobs"),
            (["--library", "src", "-o", "out", "--cue", "x.cue"], 2, "--cue works on one book"),
            (["--library", "src", "-o", "src"], 2, "must not be the --library directory itself"),
            (["--library", "missing", "-o", "out"], 5, "Directory missing not found."),
            (["--library", "empty", "-o", "out"], 5, "empty holds no MP3 files."),
            (["-j", "2", "-o", "out", "a.mp3"], 2, "--jobs needs --library"),
        ]
        for args, status, message in cases:
            with self.subTest(args=args):
                code, _, err = run(args, self.dir)
                self.assertEqual(code, status, err)
                self.assertIn(message, err)
        self.assertFalse(os.path.exists(self.out))


class StopTest(unittest.TestCase):
    """SIGTERM stops a library: the books finished stay whole, the others
    leave no track and no temporary file."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="korvane-e2e-library-")
        with open(os.path.join(base.DATA, "speech1.mp3"), "rb") as f:
            part = f.read()
        # Four books of 15 minutes each (30 copies of a 30 s fixture).
        for i in range(4):
            folder = os.path.join(self.dir, "src", "Book %d" % (i + 1))
            os.makedirs(folder)
            with open(os.path.join(folder, "book.mp3"), "wb") as f:
                f.write(part * 30)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def test_sigterm_leaves_whole_books_only(self):
        out = os.path.join(self.dir, "out")
        p = subprocess.Popen([base.EXE, "-q", "--library", "src", "-o", "out", "--track-length", "60", "-j", "2"],
                             cwd=self.dir, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        # Once the first book is complete (its record written), the second is running.
        deadline = time.time() + 120
        while p.poll() is None and time.time() < deadline:
            if os.path.exists(os.path.join(out, "Book 1", ".korvane-run")) or \
               os.path.exists(os.path.join(out, "Book 2", ".korvane-run")):
                break
            time.sleep(0.002)
        p.send_signal(signal.SIGTERM)
        _, err = p.communicate(timeout=60)
        self.assertEqual(p.returncode, 11, err)
        complete = 0
        for i in range(4):
            folder = os.path.join(out, "Book %d" % (i + 1))
            names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
            if ".korvane-run" in names:
                complete += 1
                joined = []
                for n in names:
                    if n.endswith(".mp3"):
                        joined += base.Track(os.path.join(folder, n)).audio
                source = base.Track(os.path.join(self.dir, "src", "Book %d" % (i + 1), "book.mp3")).audio
                self.assertTrue(joined == source, "book %d is not whole" % (i + 1))
                self.assertFalse([n for n in names if n.endswith(".part")], names)
            else:
                self.assertEqual(names, [], "book %d was stopped but left %r" % (i + 1, names))
        self.assertGreaterEqual(complete, 1)
        self.assertLess(complete, 4, "the stop came after the last book")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--data", required=True)
    args, rest = parser.parse_known_args()
    base.EXE, base.DATA = os.path.abspath(args.exe), os.path.abspath(args.data)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
