#!/usr/bin/env python3
"""End-to-end tests of damaged and unusual input: garbage before the audio,
fake frame headers inside it, and chapter tags that TagLib alone misreads.
The frames are compared with the small reader of test_split.py, written apart
from the program's parser; the chapter tags are checked with mutagen first,
so that the fixtures are tags other readers read whole.

Usage: test_input.py --exe KORVANE_SPLIT --data TESTS_DATA [unittest args]
"""

import argparse
import os
import random
import re
import shutil
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_split as ts  # noqa: E402


def audio_frames(data):
    return [b for kind, b in ts.read_items(data) if kind == "frame"]


def without_id3v2(data):
    """The file's bytes behind its ID3v2 tag."""
    if data[:3] != b"ID3":
        return data
    size = (data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9]
    return data[10 + size:]


def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def frame23(fid, body):
    """An ID3v2.3 frame: id, 32-bit size, two flag bytes, body."""
    return fid.encode() + struct.pack(">I", len(body)) + b"\0\0" + body


def chap(eid, start_ms, end_ms, title):
    return frame23("CHAP", eid.encode() + b"\0" + struct.pack(">IIII", start_ms, end_ms, 0xFFFFFFFF, 0xFFFFFFFF)
                   + frame23("TIT2", b"\0" + title.encode("latin-1")))


def ctoc(eid, children):
    return frame23("CTOC", eid.encode() + b"\0" + bytes([3, len(children)])
                   + b"".join(c.encode() + b"\0" for c in children))


def tag23(frames, extended=b""):
    """An ID3v2.3 tag; with `extended`, the extended-header flag is set and
    those bytes come before the frames."""
    body = extended + frames + b"\0" * 64
    return b"ID3\3\0" + bytes([0x40 if extended else 0]) + syncsafe(len(body)) + body


class InputTest(ts.TempDirTest):
    def scan_frames(self, name):
        code, out, err = ts.run(["--scan", name], self.dir)
        self.assertEqual(code, 0, err)
        return int(re.search(r"\n  Frames: +(\d+)\n", out).group(1))


class GarbageTest(InputTest):
    """Garbage before and inside the audio: the split finds the frames the
    scan finds, every real frame reaches the tracks and no fake one does."""

    def check(self, damaged, frames, fakes_taken=0):
        """Every real frame reaches the tracks, in order; of the fakes at
        most `fakes_taken` do (a fake whose length happens to end on a header
        of its own format is a frame to any decoder). Split and scan agree."""
        with open(os.path.join(self.dir, "book.mp3"), "wb") as f:
            f.write(damaged)
        scanned = self.scan_frames("book.mp3")
        tracks = self.split(["--preset", "time", "--track-length", "15", "book.mp3"])
        joined = []
        for t in tracks:
            joined += ts.Track(t).audio
        self.assertEqual(scanned, len(joined))
        self.assertLessEqual(len(joined) - len(frames), fakes_taken)
        it = iter(joined)
        self.assertTrue(all(any(f == g for g in it) for f in frames), "a real frame is missing")
        if len(joined) == len(frames):
            for t in tracks:
                self.assertEqual(ts.ffmpeg_errors(t), "", t)

    def test_random_bytes_before_the_first_frame(self):
        with open(os.path.join(ts.DATA, "speech1.mp3"), "rb") as f:
            source = f.read()
        frames = audio_frames(source)
        junk = random.Random(16).randbytes(16 * 1024)
        self.check(junk + without_id3v2(source), frames)

    def test_fake_headers_inside_the_audio(self):
        with open(os.path.join(ts.DATA, "speech1.mp3"), "rb") as f:
            source = without_id3v2(f.read())
        items = ts.read_items(source)
        frames = [b for kind, b in items if kind == "frame"]
        rng = random.Random(10)
        # Behind frame 700: thirty headers of the stream's own format, each
        # a little over half its frame length on from the one before (at
        # exactly half, every second one would be a frame to any decoder);
        # behind frame 1400: 300 headers of every format a few bytes apart.
        half = b"".join(frames[0][:4] + rng.randbytes(len(frames[0]) // 2 - 3) for _ in range(30))
        block = bytearray()
        while len(block) < 300 * 24:
            word = 0xFFE00000 | rng.getrandbits(21)
            try:
                ts.Header(struct.pack(">I", word))
            except (ValueError, KeyError):
                continue
            block += struct.pack(">I", word) + bytes(rng.randrange(40))
        damaged = b"".join(frames[:700]) + half + b"".join(frames[700:1400]) + bytes(block) + \
            b"".join(frames[1400:]) + b"".join(b for kind, b in items if kind == "id3v1")
        self.check(damaged, frames, fakes_taken=3)


class ChapterTagTest(InputTest):
    """Chapter tags that TagLib 1.13 reads only in part; mutagen reads them
    whole, and so must the split."""

    TITLES = ["Erstes", "Zweites", "Drittes"]

    def chapters(self):
        return ctoc("toc", ["c0", "c1", "c2"]) + b"".join(
            chap("c%d" % i, i * 20000, (i + 1) * 20000, t) for i, t in enumerate(self.TITLES))

    def check(self, tag):
        import mutagen.id3
        with open(os.path.join(ts.DATA, "speech1.mp3"), "rb") as f:
            audio = without_id3v2(f.read())
        path = os.path.join(self.dir, "book.mp3")
        with open(path, "wb") as f:
            f.write(tag + audio)
        marks = mutagen.id3.ID3(path).getall("CHAP")
        self.assertEqual([m.sub_frames["TIT2"].text[0] for m in marks], self.TITLES, "mutagen reads the fixture")
        tracks = self.split(["--chapters", "book.mp3"])
        titles = [str(mutagen.id3.ID3(t)["TIT2"]) for t in tracks]
        self.assertEqual(titles, ["%s %03d" % (t, i + 1) for i, t in enumerate(self.TITLES)])

    def test_id3v23_extended_header(self):
        # ID3v2.3.0 3.2: size 10 (without its own four bytes), CRC flag, padding size, CRC.
        self.check(tag23(self.chapters(), struct.pack(">IHII", 10, 0x8000, 64, 0x1234ABCD)))

    def test_empty_chap_frame(self):
        frames = self.chapters()
        empty = frame23("CHAP", b"")
        # The empty frame behind the first chapter.
        cut = frames.index(b"CHAP", frames.index(b"CHAP") + 4)
        self.check(tag23(frames[:cut] + empty + frames[cut:]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--data", required=True)
    args, rest = parser.parse_known_args()
    ts.EXE, ts.DATA = os.path.abspath(args.exe), os.path.abspath(args.data)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
