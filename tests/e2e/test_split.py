#!/usr/bin/env python3
"""End-to-end tests of korvane-split, checked by programs we did not write.

Each test runs the command on the fixtures of tests/data in a fresh
temporary directory, then asks outside clients about the tracks: ffmpeg
(-xerror fails on any decode error), mpg123 -t (prints notes on bad data
while exiting 0, so its output is read), ffprobe (durations, frame counts),
mutagen (ID3v2.3 frames, the ID3v1.1 track byte). The MPEG frames are read
with the small reader below, written apart from the program's own parser.

Usage: test_split.py --exe KORVANE_SPLIT --data TESTS_DATA [unittest args]
"""

import argparse
import math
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

EXE = ""
DATA = ""

# ---------------------------------------------------------------------------
# MPEG audio frames (ISO/IEC 11172-3, 13818-3, MPEG-2.5)

_BITRATES = {
    (1, 1): [0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448],
    (1, 2): [0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384],
    (1, 3): [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320],
    (2, 1): [0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256],
    (2, 2): [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160],
    (2, 3): [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160],
}
_RATES = {3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000]}


class Header:
    def __init__(self, b):
        w = int.from_bytes(b[:4], "big")
        if (w >> 21) != 0x7FF:
            raise ValueError("no sync")
        self.version_bits = (w >> 19) & 3
        layer_bits = (w >> 17) & 3
        if self.version_bits == 1 or layer_bits == 0:
            raise ValueError("reserved")
        self.layer = 4 - layer_bits
        self.crc = ((w >> 16) & 1) == 0
        bitrate_index = (w >> 12) & 15
        rate_index = (w >> 10) & 3
        if bitrate_index in (0, 15) or rate_index == 3:
            raise ValueError("free format or invalid")
        self.padding = (w >> 9) & 1
        self.mode = (w >> 6) & 3
        self.mpeg1 = self.version_bits == 3
        self.bitrate = _BITRATES[(1 if self.mpeg1 else 2, self.layer)][bitrate_index] * 1000
        self.rate = _RATES[self.version_bits][rate_index]
        if self.layer == 1:
            self.size = (12 * self.bitrate // self.rate + self.padding) * 4
            self.samples = 384
        elif self.layer == 3 and not self.mpeg1:
            self.size = 72 * self.bitrate // self.rate + self.padding
            self.samples = 576
        else:
            self.size = 144 * self.bitrate // self.rate + self.padding
            self.samples = 1152
        self.side = (32 if self.mode != 3 else 17) if self.mpeg1 else (17 if self.mode != 3 else 9)

    def data_offset(self):
        return 4 + (2 if self.crc else 0) + self.side


def read_items(data):
    """The items of an MP3 file in order: (kind, bytes) with kind one of
    'id3v2', 'id3v1', 'frame', 'junk' (junk bytes are gathered in runs)."""
    items = []
    i, n = 0, len(data)
    junk = bytearray()

    def flush_junk():
        if junk:
            items.append(("junk", bytes(junk)))
            junk.clear()

    while i < n:
        if data[i:i + 3] == b"ID3" and i + 10 <= n:
            size = (data[i + 6] << 21) | (data[i + 7] << 14) | (data[i + 8] << 7) | data[i + 9]
            size += 10 + (10 if data[i + 5] & 0x10 else 0)
            flush_junk()
            items.append(("id3v2", data[i:i + size]))
            i += size
            continue
        if data[i:i + 3] == b"TAG" and n - i == 128:
            flush_junk()
            items.append(("id3v1", data[i:]))
            break
        if data[i] == 0xFF and i + 4 <= n:
            try:
                h = Header(data[i:i + 4])
                if i + h.size <= n:
                    flush_junk()
                    items.append(("frame", data[i:i + h.size]))
                    i += h.size
                    continue
            except ValueError:
                pass
        junk.append(data[i])
        i += 1
    flush_junk()
    return items


def info_tag(frame):
    """'Xing', 'Info' or None for a frame."""
    h = Header(frame)
    tag = frame[4 + h.side:4 + h.side + 4]
    return tag.decode("latin-1") if tag in (b"Xing", b"Info") else None


def is_inserted_silence(frame):
    """A frame the program inserted as silence: no CRC, no padding, for
    Layer III all-zero side information but for main_data_begin (its data
    area may carry the bit reservoir of the frame after it), all zero after
    the header otherwise."""
    h = Header(frame)
    if h.crc or h.padding:
        return False
    if h.layer != 3:
        return not any(frame[4:])
    mask = 0x7F if h.mpeg1 else 0xFF
    return (frame[5] & mask) == 0 and not any(frame[6:h.data_offset()])


class Track:
    """One MP3 file read item by item."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            self.data = f.read()
        self.items = read_items(self.data)
        frames = [b for kind, b in self.items if kind == "frame"]
        self.info = None
        if frames and info_tag(frames[0]):
            self.info = frames[0]
            frames = frames[1:]
        self.silent = [f for f in frames if is_inserted_silence(f)]
        self.audio = [f for f in frames if not is_inserted_silence(f)]
        self.all_frames = frames

    def kinds(self):
        return [kind for kind, _ in self.items]

    def seconds(self):
        return sum(Header(f).samples / Header(f).rate for f in self.audio)


# ---------------------------------------------------------------------------
# Running programs


def run(args, cwd, extra_env=None, shell_prefix=None):
    env = dict(os.environ)
    if extra_env:
        env.update(extra_env)
    cmd = [EXE] + list(args)
    if shell_prefix:
        cmd = ["bash", "-c", shell_prefix + ' exec "$@"', "bash"] + cmd
    p = subprocess.run(cmd, cwd=cwd, capture_output=True, env=env)
    return p.returncode, p.stdout.decode("utf-8"), p.stderr.decode("utf-8")


def ffmpeg_errors(path):
    p = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-xerror", "-i", path, "-f", "null", "-"],
                       capture_output=True)
    return "" if p.returncode == 0 and not p.stderr else (p.stderr.decode() or "exit %d" % p.returncode)


def mpg123_notes(path):
    """What mpg123 -t says beyond its banner; it exits 0 even on junk."""
    p = subprocess.run(["mpg123", "-t", path], capture_output=True)
    text = (p.stdout + p.stderr).decode("utf-8", "replace")
    bad = [line for line in text.splitlines()
           if any(word in line.lower() for word in ("error", "warning", "note:", "illegal", "resync", "skipped"))]
    return "\n".join(bad)


def ffprobe(path, entries, count=False):
    args = ["ffprobe", "-v", "error"] + (["-count_frames"] if count else []) + \
        ["-select_streams", "a:0", "-show_entries", entries, "-of", "default=nw=1:nk=1", path]
    return subprocess.run(args, capture_output=True, check=True).stdout.decode().split()


def decode_pcm(path):
    """16-bit mono samples as ffmpeg decodes the file (no gapless trimming
    applies: neither the tracks nor the CBR fixtures carry a LAME tag)."""
    import array
    out = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "s16le", "-ac", "1", "-"],
                         capture_output=True, check=True).stdout
    return array.array("h", out)


def tracks_of(directory):
    names = sorted(n for n in os.listdir(directory) if n.endswith(".mp3"))
    return [os.path.join(directory, n) for n in names]


class TempDirTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="korvane-e2e-")
        self.out = os.path.join(self.dir, "out")
        os.mkdir(self.out)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def book(self, fixture, copies):
        """Copies of a fixture in the temporary directory, as the parts of a book."""
        names = []
        for i in range(copies):
            name = "part %d.mp3" % (i + 1)
            shutil.copy(os.path.join(DATA, fixture), os.path.join(self.dir, name))
            names.append(name)
        return names

    def split(self, args, expect=0):
        code, out, err = run(["-q", "-o", "out"] + args, self.dir)
        self.assertEqual(code, expect, err)
        return tracks_of(self.out)

    def assert_clean(self, track):
        self.assertEqual(ffmpeg_errors(track), "", track)
        self.assertEqual(mpg123_notes(track), "", track)


# ---------------------------------------------------------------------------

FIXTURES = [
    # file, track length (s), VBR
    ("tone-cbr.mp3", 7, False), ("tone-vbr.mp3", 7, True), ("tone-info.mp3", 7, False),
    ("tone-32k.mp3", 2, False), ("tone-48k.mp3", 2, False), ("tone-22k.mp3", 2, False),
    ("tone-8k.mp3", 2, False), ("tone-crc.mp3", 2, False), ("tone-mp2.mp3", 2, False),
]


class LosslessTest(TempDirTest):
    """The audio frames of all tracks, tags, Xing frames and inserted
    silence removed, are the source's audio frames byte for byte; every
    track decodes cleanly; a VBR track's Xing frame counts what it holds."""

    def test_every_fixture_merged_and_separate(self):
        for fixture, length, vbr in FIXTURES:
            source = Track(os.path.join(DATA, fixture))
            for frame in source.audio:
                self.assertFalse(is_inserted_silence(frame), fixture)  # or the check could not tell
            for mode in ([], ["--separate"]):
                with self.subTest(fixture=fixture, mode=mode):
                    shutil.rmtree(self.out)
                    os.mkdir(self.out)
                    names = self.book(fixture, 2)
                    tracks = self.split(["--preset", "time", "--track-length", str(length), "--insert-silence",
                                         "--tags", "both"] + mode + names)
                    self.assertGreaterEqual(len(tracks), 4)
                    joined = []
                    for i, path in enumerate(tracks):
                        t = Track(path)
                        self.assertEqual(t.kinds()[0], "id3v2", path)
                        self.assertEqual(t.kinds()[-1], "id3v1", path)
                        self.assertNotIn("junk", t.kinds(), path)
                        self.assertEqual(bool(t.info), vbr, path)
                        self.assertTrue(t.silent, path)
                        joined += t.audio
                        self.assert_clean(path)
                        if vbr:
                            self.check_xing(t)
                    self.assertTrue(joined == source.audio * 2, "frames differ")

    def check_xing(self, track):
        """Frame and byte counts of the Xing frame against ffprobe and the file."""
        h = Header(track.info)
        at = 4 + h.side + 4
        flags = int.from_bytes(track.info[at:at + 4], "big")
        self.assertEqual(flags & 3, 3)
        frames = int.from_bytes(track.info[at + 4:at + 8], "big")
        size = int.from_bytes(track.info[at + 8:at + 12], "big")
        counted = int(ffprobe(track.path, "stream=nb_read_frames", count=True)[0])
        self.assertEqual(frames, counted, track.path)
        self.assertEqual(frames, len(track.all_frames), track.path)
        self.assertEqual(size, len(track.info) + sum(len(f) for f in track.all_frames), track.path)

    def test_durations_add_up(self):
        for fixture, length, _ in FIXTURES:
            with self.subTest(fixture=fixture):
                shutil.rmtree(self.out)
                os.mkdir(self.out)
                tracks = self.split(["--preset", "time", "--track-length", str(length), "--tags", "v2",
                                     self.book(fixture, 1)[0]])
                self.assertGreaterEqual(len(tracks), 2)
                probe = lambda p: float(ffprobe(p, "format=duration")[0])
                total = sum(probe(t) for t in tracks)
                first = Header(Track(tracks[0]).audio[0])
                frame = first.samples / first.rate
                # The silent frames that carry the bytes a track's first
                # frame borrows from before the cut (no silence was asked for).
                carriers = sum(len(Track(t).silent) for t in tracks)
                self.assertLessEqual(carriers, 2 * (len(tracks) - 1) if first.bitrate >= 64000 else 8 * len(tracks))
                source = Track(os.path.join(DATA, fixture)).seconds()
                # ffprobe estimates a CBR file's duration from its size.
                self.assertAlmostEqual(total, source + carriers * frame, delta=len(tracks) * frame, msg=fixture)


class TagTest(TempDirTest):
    """mutagen reads back what the tags hold, non-ASCII texts included."""

    def test_id3v23_and_id3v11(self):
        from mutagen.id3 import ID3, ParseID3v1
        source_dir = os.path.join(self.dir, "Quelle – Дорога")
        os.mkdir(source_dir)
        shutil.copy(os.path.join(DATA, "tone-cbr.mp3"), os.path.join(source_dir, "Kapitel 3 – Überfahrt.mp3"))
        out = os.path.join(self.dir, "Ausgabe – Überfahrt")
        os.mkdir(out)
        title = "Kapitel 3 – Überfahrt nach Дорога"
        code, stdout, err = run(["-o", out, "--preset", "time", "--track-length", "12", "--tags", "both",
                                 "--title", title, "--artist", "Autorin Ärger", "--album", "Дорога",
                                 "--genre", "Hörbuch", "--comment", "ein Kommentar", "--digits", "2",
                                 "--prefix", "Teil/Дорога", "--playlist",
                                 os.path.join(source_dir, "Kapitel 3 – Überfahrt.mp3")], self.dir)
        self.assertEqual(code, 0, err)
        names = sorted(n for n in os.listdir(out) if n.endswith(".mp3"))
        # '/' is no character for a file name: the prefix gets a blank.
        self.assertEqual(names, ["Teil Дорога 01.mp3", "Teil Дорога 02.mp3", "Teil Дорога 03.mp3"])
        self.assertIn('Wrote "%s": start 0:00.000, ' % os.path.join(out, names[0]), stdout)
        with open(os.path.join(out, "Teil Дорога.m3u"), encoding="utf-8") as f:
            self.assertEqual(f.read(), "".join(n + "\n" for n in names))
        for number, name in enumerate(names, start=1):
            path = os.path.join(out, name)
            tag = ID3(path)
            self.assertEqual(tag.version, (2, 3, 0))
            self.assertEqual(str(tag["TIT2"]), "%s %02d" % (title, number))
            self.assertEqual(str(tag["TPE1"]), "Autorin Ärger")
            self.assertEqual(str(tag["TALB"]), "Дорога")
            self.assertEqual(str(tag["TCON"]), "Hörbuch")
            self.assertEqual(str(tag["TRCK"]), str(number))
            self.assertEqual(tag.getall("COMM")[0].text[0], "ein Kommentar")
            with open(path, "rb") as f:
                data = f.read()
            v1 = ParseID3v1(data[-128:])
            self.assertEqual(str(v1["TIT2"]), ("%s %02d" % (title[:26], number)).encode("utf-16-le")[::2].decode("latin-1"))
            self.assertEqual(str(v1["TRCK"]), str(number))
            self.assertEqual(data[-3], 0)          # ID3v1.1: zero, then the track byte
            self.assertEqual(data[-2], number)
            self.assertEqual(data[-1], 101)        # genre Speech
            # FFmpeg reads the whole tag, the comment included, and the audio.
            self.assertEqual(ffmpeg_errors(path), "", path)
            self.assertEqual(mpg123_notes(path), "", path)


class InsertedSilenceTest(TempDirTest):
    """Inserted silence decodes to silence, and the real audio after it
    decodes exactly as in the source: the silent frames carry the bit
    reservoir that the track's first frame borrows."""

    def test_silence_and_reservoir(self):
        name = self.book("tone-cbr.mp3", 1)[0]
        source_pcm = decode_pcm(os.path.join(self.dir, name))
        tracks = self.split(["--preset", "time", "--track-length", "7", "--insert-silence", "--tags", "none", name])
        self.assertEqual(len(tracks), 5)
        before = 0  # source frames in the tracks before
        for i, path in enumerate(tracks):
            t = Track(path)
            self.assert_clean(path)
            pcm = decode_pcm(path)
            lead = 0
            for f in t.all_frames:
                if not is_inserted_silence(f):
                    break
                lead += 1
            self.assertEqual(lead, 0 if i == 0 else 38, path)
            self.assertEqual(len(t.silent), (38 if i < len(tracks) - 1 else 0) + lead, path)
            self.assertEqual(max(map(abs, pcm[:lead * 1152]), default=0), 0, path)
            if i > 0:
                # The first real frame has no overlap partner before it; from
                # the second on, every sample is the source's.
                start = (lead + 1) * 1152
                count = (len(t.audio) - 2) * 1152
                ours = pcm[start:start + count]
                theirs = source_pcm[(before + 1) * 1152:(before + 1) * 1152 + count]
                self.assertEqual(len(ours), count)
                self.assertTrue(ours == theirs, "%s decodes differently from the source" % path)
            before += len(t.audio)


def speech_pauses():
    pauses = {}
    with open(os.path.join(DATA, "speech-pauses.txt")) as f:
        for line in f:
            name, start, end = line.split()
            pauses.setdefault(name, []).append((float(start), float(end)))
    return pauses


LAME_DELAY = 1105 / 44100  # the decoded signal is this much later than the source signal


class PauseCutTest(TempDirTest):
    """In pause mode every cut lies inside a pause."""

    def cut_times(self, tracks):
        times, t = [], 0.0
        for path in tracks[:-1]:
            t += Track(path).seconds()
            times.append(t)
        return times

    def test_tone_bursts(self):
        name = self.book("tone-cbr.mp3", 1)[0]
        tracks = self.split(["--min-silence", "500", "--track-length", "4", "--tags", "none", name])
        cuts = self.cut_times(tracks)
        self.assertGreaterEqual(len(cuts), 3)
        for cut in cuts:
            # Silence in the source from 3n to 3n + 1 s, in the decoded
            # signal that plus the codec delay.
            n = math.floor(cut / 3)
            self.assertGreaterEqual(cut, 3 * n + LAME_DELAY, cut)
            self.assertLessEqual(cut, 3 * n + 1 + LAME_DELAY, cut)

    def test_speech_book(self):
        pauses = speech_pauses()
        # The podcast preset's high noise level takes the quiet ends of this
        # recording's syllables for silence and may cut inside a sentence:
        # that is what the automatic level is for.
        for preset in (["--preset", "audiobook"], ["--noise", "auto"], ["--noise", "auto", "--min-silence", "800"]):
            with self.subTest(preset=preset):
                shutil.rmtree(self.out)
                os.mkdir(self.out)
                names = []
                for part in ("speech1.mp3", "speech2.mp3", "speech3.mp3"):
                    shutil.copy(os.path.join(DATA, part), os.path.join(self.dir, part))
                    names.append(part)
                tracks = self.split(preset + ["--track-length", "20", "--tags", "none"] + names)
                cuts = self.cut_times(tracks)
                self.assertGreaterEqual(len(cuts), 5, preset)
                part_seconds = Track(os.path.join(DATA, "speech1.mp3")).seconds()
                for cut in cuts:
                    part = names[int(cut // part_seconds)]
                    local = cut - (cut // part_seconds) * part_seconds - LAME_DELAY
                    inside = [p for p in pauses[part] if p[0] <= local <= p[1]]
                    self.assertTrue(inside, "cut at %.3f s of %s lies in no pause" % (local, part))


class BookMetadataTest(TempDirTest):
    """A book's own tags, written by mutagen (ID3v2.4 with APIC and
    CHAP/CTOC) or given as a CUE sheet: album, author and the front cover
    go into every track, chapter marks become cuts within a frame of them,
    with the chapters' titles; hostile tags give messages, never a crash
    or lost audio."""

    @staticmethod
    def cover():
        """A real 16x16 JPEG picture (ffmpeg decodes the APIC of each track)."""
        return subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "color=c=red:s=16x16",
                               "-frames:v", "1", "-c:v", "mjpeg", "-f", "image2pipe", "-"],
                              capture_output=True, check=True).stdout

    def tag(self, name, chapters=(), pictures=(), toc=None, album="Das Buch", author="Die Autorin"):
        """Tags a copy of speech1.mp3 (60 s); chapters are (start ms, title)."""
        from mutagen.id3 import APIC, CHAP, CTOC, CTOCFlags, ID3, TALB, TIT2, TPE1
        path = os.path.join(self.dir, name)
        shutil.copy(os.path.join(DATA, "speech1.mp3"), path)
        tags = ID3()
        if album:
            tags.add(TALB(encoding=3, text=album))
        if author:
            tags.add(TPE1(encoding=3, text=author))
        for kind, mime, data in pictures:
            tags.add(APIC(encoding=3, mime=mime, type=kind, desc="%d" % kind, data=data))
        ids = ["ch%d" % i for i in range(len(chapters))]
        if chapters:
            order = toc if toc is not None else ids
            tags.add(CTOC(element_id="toc", flags=CTOCFlags.TOP_LEVEL | CTOCFlags.ORDERED,
                          child_element_ids=order, sub_frames=[]))
        for cid, (start, title) in zip(ids, chapters):
            tags.add(CHAP(element_id=cid, start_time=start, end_time=start + 1000,
                          sub_frames=[TIT2(encoding=3, text=title)]))
        tags.save(path, v2_version=4, v1=0)  # v1=0: drops the fixture's ID3v1 tag
        return name

    def run_split(self, args, expect=0):
        code, out, err = run(["-o", "out"] + args, self.dir)
        self.assertEqual(code, expect, err)
        return tracks_of(self.out), err

    def starts(self, tracks):
        times, t = [], 0.0
        for path in tracks:
            times.append(t)
            t += Track(path).seconds()
        return times

    def assert_starts(self, tracks, chapter_seconds):
        frame = 1152 / Header(Track(tracks[0]).audio[0]).rate
        for got, want in zip(self.starts(tracks), chapter_seconds):
            self.assertLessEqual(abs(got - want), frame, (got, want))

    def test_three_chapters_with_cover_album_and_author(self):
        from mutagen.id3 import ID3
        cover = self.cover()
        self.assertEqual(cover[:2], b"\xff\xd8")
        name = self.tag("book.mp3", [(0, "Erstes Kapitel"), (21000, "Zweites Kapitel"), (42500, "Drittes – Ende")],
                        pictures=[(0, "image/jpeg", self.cover()[:-2]), (3, "image/jpeg", cover)])
        tracks, _ = self.run_split(["-q", "--chapters", "--track-total", name])
        self.assertEqual(len(tracks), 3)
        self.assert_starts(tracks, [0, 21.0, 42.5])
        source = Track(os.path.join(self.dir, name))
        self.assertEqual(b"".join(f for t in tracks for f in Track(t).audio), b"".join(source.audio))
        for i, (path, title) in enumerate(zip(tracks, ["Erstes Kapitel", "Zweites Kapitel", "Drittes – Ende"])):
            tag = ID3(path)
            self.assertEqual(tag.version, (2, 3, 0))
            self.assertEqual(str(tag["TIT2"]), "%s %03d" % (title, i + 1))
            self.assertEqual(str(tag["TALB"]), "Das Buch")
            self.assertEqual(str(tag["TPE1"]), "Die Autorin")
            self.assertEqual(str(tag["TRCK"]), "%d/3" % (i + 1))
            pictures = tag.getall("APIC")
            self.assertEqual(len(pictures), 1)
            self.assertEqual((pictures[0].type, pictures[0].mime, pictures[0].data), (3, "image/jpeg", cover))
            probe = ffprobe(path, "format_tags=album,artist,title")
            self.assertEqual(sorted(probe), sorted(["Das", "Buch", "Die", "Autorin"] + ("%s %03d" % (title, i + 1)).split()))
            self.assert_clean(path)

    def test_merged_book_counts_chapters_across_files(self):
        first = self.tag("part 1.mp3", [(0, "A"), (30000, "B")])
        second = self.tag("part 2.mp3", [(15000, "C")])
        from mutagen.id3 import ID3
        tracks, _ = self.run_split(["-q", "--chapters", "--no-cover", first, second])
        self.assertEqual([str(ID3(t)["TIT2"]) for t in tracks], ["A 001", "B 002", "C 003"])
        part = Track(os.path.join(self.dir, first)).seconds()
        self.assert_starts(tracks, [0, 30.0, part + 15.0])

    def test_long_chapters_split_further_in_pauses(self):
        name = self.tag("book.mp3", [(0, "Eins"), (50000, "Zwei")])
        tracks, _ = self.run_split(["-q", "--chapters", "--split-long-chapters", "--track-length", "20", name])
        from mutagen.id3 import ID3
        titles = [str(ID3(t)["TIT2"]) for t in tracks]
        self.assertGreater(len(tracks), 2, titles)
        self.assertEqual(titles[-1], "Zwei %03d" % len(tracks))
        self.assertTrue(all(t.startswith("Eins ") for t in titles[:-1]), titles)
        self.assertLessEqual(abs(self.starts(tracks)[-1] - 50.0), 1152 / 44100)

    def test_cue_sheet_and_explicit_album(self):
        name = self.tag("book.mp3", album=None, author=None)
        with open(os.path.join(self.dir, "book.cue"), "w", encoding="utf-8") as f:
            f.write('PERFORMER "Cue Autor"\nTITLE "Cue Buch"\nFILE "book.mp3" MP3\n'
                    '  TRACK 01 AUDIO\n    TITLE "Vorwort"\n    INDEX 01 00:00:00\n'
                    '  TRACK 02 AUDIO\n    TITLE "Kaputt"\n    INDEX 01 00:12:99\n'
                    '  TRACK 03 AUDIO\n    TITLE "Haupt"\n    INDEX 01 00:33:15\n')
        from mutagen.id3 import ID3
        tracks, err = self.run_split(["--chapters", "--album", "Eigenes", name])
        self.assertIn("book.cue", err)
        self.assertEqual([str(ID3(t)["TIT2"]) for t in tracks], ["Vorwort 001", "Haupt 002"])
        self.assertEqual({str(ID3(t)["TALB"]) for t in tracks}, {"Eigenes"})
        self.assertEqual({str(ID3(t)["TPE1"]) for t in tracks}, {"Cue Autor"})
        self.assert_starts(tracks, [0, 33.2])

    def test_hostile_tags(self):
        from mutagen.id3 import ID3
        source_audio = b"".join(Track(os.path.join(DATA, "speech1.mp3")).audio)
        cases = [
            # name, chapters, CTOC order, pictures, expected titles, message
            ("past the end", [(0, "A"), (20000, "B"), (3600000, "Fehlt")], None, [],
             ["A 001", "B 002"], "were put in order or left out"),
            ("unordered and overlapping", [(30000, "C"), (0, "A"), (10000, "B"), (10000, "B2")],
             ["ch2", "ch0", "ch3", "ch1"], [], ["A 001", "B 002", "C 003"], "were put in order or left out"),
            ("50 MB picture", [], None, [(3, "image/jpeg", b"\xff" * (50 * 1024 * 1024))],
             ["Track 001"], "larger than 16 MB"),
        ]
        for name, chapters, toc, pictures, titles, message in cases:
            with self.subTest(name):
                shutil.rmtree(self.out)
                os.mkdir(self.out)
                book = self.tag("book.mp3", chapters, pictures=pictures, toc=toc)
                tracks, err = self.run_split(["--chapters", book])
                self.assertIn(message, err)
                self.assertEqual([str(ID3(t)["TIT2"]) for t in tracks], titles)
                self.assertEqual([], [t for t in tracks if ID3(t).getall("APIC")])
                self.assertEqual(b"".join(f for t in tracks for f in Track(t).audio), source_audio)


class BadInputTest(TempDirTest):
    """Bad files end with their status and message; what was written stays."""

    def write(self, name, data):
        with open(os.path.join(self.dir, name), "wb") as f:
            f.write(data)
        return name

    def test_bad_files(self):
        rng = random.Random(7)
        junk = bytes(rng.getrandbits(8) for _ in range(60000)).replace(b"\xff", b"\x00")
        with open(os.path.join(DATA, "tone-cbr.mp3"), "rb") as f:
            good = f.read()
        id3 = good[:239]
        cases = [
            # name, bytes, exit status, message, tracks
            ("junk", junk, 15, "Input audio file is corrupt.", 0),
            ("tag only", id3, 15, "Input audio file is corrupt.", 0),
            ("empty", b"", 15, "No track was written: no MPEG audio frame was found in the files.", 0),
            ("cut in a frame", good[:300000], 0, None, 3),
            ("junk in the middle", good[:200000] + junk[:3000] + good[200000:], 0, None, 5),
            # Neither a long damaged stretch nor padding behind the audio
            # ends the book early or costs a frame.
            ("11 MiB of junk in the middle", good[:200000] + junk * 200 + good[200000:], 0, None, 5),
            ("zero padding at the end", good[:-128] + bytes(11 * 1024 * 1024), 0, None, 5),
        ]
        for name, data, status, message, count in cases:
            with self.subTest(case=name):
                shutil.rmtree(self.out)
                os.mkdir(self.out)
                self.write("bad.mp3", data)
                code, out, err = run(["-o", "out", "--preset", "time", "--track-length", "7", "bad.mp3"], self.dir)
                self.assertEqual(code, status, err)
                if message:
                    self.assertEqual(err, "korvane-split: %s\n" % message)
                tracks = tracks_of(self.out)
                self.assertEqual(len(tracks), count, name)
                for path in tracks:
                    self.assert_clean(path)


class WriteFailureTest(TempDirTest):
    """A destination that cannot take the tracks ends the run with a write
    error; the tracks written before stay whole."""

    def mount_tmpfs(self, options):
        if os.geteuid() != 0:
            return None
        target = os.path.join(self.dir, "mnt")
        os.mkdir(target)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", target], capture_output=True).returncode:
            return None
        self.addCleanup(lambda: subprocess.run(["umount", "-l", target], capture_output=True))
        return target

    def test_missing_destination(self):
        name = self.book("tone-cbr.mp3", 1)[0]
        code, out, err = run(["-o", "nowhere", name], self.dir)
        self.assertEqual(code, 3)
        self.assertEqual(err, "korvane-split: Directory nowhere not found.\n")

    def test_read_only_destination(self):
        name = self.book("tone-cbr.mp3", 1)[0]
        target = self.mount_tmpfs("ro,size=64k")
        if target is None:
            target = os.path.join(self.dir, "ro")
            os.mkdir(target)
            os.chmod(target, 0o555)
            if os.geteuid() == 0:
                self.skipTest("root ignores permissions and no read-only mount could be made")
        code, out, err = run(["-o", target, name], self.dir)
        self.assertEqual(code, 13, err)
        self.assertRegex(err, r"^korvane-split: Error writing file\. %s/Track 001\.mp3: (Read-only file system|Permission denied)\n$"
                         % re.escape(target))
        self.assertEqual(os.listdir(target), [])

    def test_full_disk(self):
        # A short file, then a long one, each its own track: the first track
        # fits, the second does not.
        shutil.copy(os.path.join(DATA, "tone-22k.mp3"), os.path.join(self.dir, "part 1.mp3"))
        shutil.copy(os.path.join(DATA, "tone-cbr.mp3"), os.path.join(self.dir, "part 2.mp3"))
        first = Track(os.path.join(self.dir, "part 1.mp3"))
        target = self.mount_tmpfs("size=300k")
        prefix = None
        if target is None:
            # A file-size limit instead (200 KiB): writes beyond it fail
            # (EFBIG) once SIGXFSZ is ignored.
            target = self.out
            prefix = "trap '' XFSZ; ulimit -f 200;"
        code, out, err = run(["-o", target, "--preset", "time", "--track-length", "100", "--separate",
                              "--tags", "both", "part 1.mp3", "part 2.mp3"], self.dir, shell_prefix=prefix)
        self.assertEqual(code, 13, err)
        # The message names the track and the system's reason.
        self.assertRegex(err, r"^korvane-split: Error writing file\. %s/Track 002\.mp3: (No space left on device|File too large)\n$"
                         % re.escape(target))
        # Nothing but the first track is left, under no name.
        self.assertEqual(os.listdir(target), ["Track 001.mp3"])
        # The first track is whole: it decodes, its frames are the source's;
        # the incomplete second one is gone.
        self.assertEqual(tracks_of(target), [os.path.join(target, "Track 001.mp3")])
        self.assertEqual(out.splitlines(), ['Wrote "%s": start 0:00.000, length 0:06.060, end of input'
                                            % os.path.join(target, "Track 001.mp3")])
        t = Track(os.path.join(target, "Track 001.mp3"))
        self.assertEqual(t.kinds()[-1], "id3v1")
        self.assert_clean(t.path)
        self.assertTrue(t.audio == first.audio)

    def test_a_track_needs_only_its_own_size(self):
        # A 15-minute book of 14.4 MB, split once where there is room to spare
        # and once on a file system only a little larger than the tracks:
        # the frames of a track go into its file before its cut is known,
        # with no second copy of them beside it, and the tracks are the same.
        with open(os.path.join(DATA, "tone-cbr.mp3"), "rb") as f:
            part = f.read()
        with open(os.path.join(self.dir, "book.mp3"), "wb") as f:
            f.write(part * 30)
        for options in (["--preset", "time", "--track-length", "3600"],
                        ["--preset", "audiobook", "--min-silence", "500", "--track-length", "300"]):
            with self.subTest(options=options):
                roomy = os.path.join(self.dir, "roomy")
                shutil.rmtree(roomy, ignore_errors=True)
                os.mkdir(roomy)
                code, _, err = run(["-q", "-o", roomy, "--tags", "both"] + options + ["book.mp3"], self.dir)
                self.assertEqual(code, 0, err)
                made = {n: open(os.path.join(roomy, n), "rb").read() for n in os.listdir(roomy)}
                # Tracks of 4.8 MB and more: beyond what the buffer holds in memory.
                self.assertTrue(min(len(b) for b in made.values()) > 9 << 19, sorted(made))
                # The tracks, each rounded up to pages, and 256 KiB to spare.
                size = sum((len(b) + 4095) // 4096 * 4096 for b in made.values()) + (256 << 10)
                target = self.mount_tmpfs("size=%d" % size)
                if target is None:
                    self.skipTest("no tmpfs could be mounted")
                code, _, err = run(["-q", "-o", target, "--tags", "both"] + options + ["book.mp3"], self.dir)
                self.assertEqual(code, 0, err)
                self.assertEqual({n: open(os.path.join(target, n), "rb").read() for n in os.listdir(target)}, made)
                subprocess.run(["umount", "-l", target], capture_output=True)
                os.rmdir(target)


def parse_time(text):
    """Seconds of "m:ss.mmm" or "h:mm:ss.mmm"."""
    seconds = 0.0
    for part in text.split(":"):
        seconds = seconds * 60 + float(part)
    return seconds


class DryRunTest(TempDirTest):
    """--dry-run writes nothing and lists exactly the tracks that the split
    then writes: names, starts, lengths and cut kinds, line for line; the
    lengths are those of the audio in the written files."""

    SPEECH = ["speech1.mp3", "speech2.mp3", "speech3.mp3"]
    CASES = [
        (SPEECH, ["--preset", "audiobook", "--track-length", "20"]),
        (SPEECH, ["--preset", "podcast", "--track-length", "30"]),
        (SPEECH, ["--preset", "pause"]),
        (SPEECH, ["--noise", "medium", "--separate", "--track-length", "25", "--prefix", "Kapitel", "--digits", "2"]),
        (["tone-cbr.mp3"] * 2, ["--preset", "time", "--track-length", "7"]),
        (["tone-vbr.mp3"] * 2, ["--min-silence", "500", "--track-length", "4"]),
        (["tone-22k.mp3"] * 2, ["--preset", "pause", "--separate"]),
    ]

    def test_plan_equals_split(self):
        for fixtures, options in self.CASES:
            with self.subTest(fixtures=fixtures[0], options=options):
                shutil.rmtree(self.out)
                names = []
                for i, fixture in enumerate(fixtures):
                    name = "part %d.mp3" % (i + 1)
                    shutil.copy(os.path.join(DATA, fixture), os.path.join(self.dir, name))
                    names.append(name)
                code, planned, err = run(["--dry-run", "-o", "out", "--playlist"] + options + names, self.dir)
                self.assertEqual(code, 0, err)
                self.assertFalse(os.path.exists(self.out), "a dry run creates nothing")
                os.mkdir(self.out)
                code, written, err = run(["-o", "out", "--playlist"] + options + names, self.dir)
                self.assertEqual(code, 0, err)

                plan = planned.splitlines()
                self.assertEqual(plan[-1], "Dry run: nothing was written.")
                split = written.splitlines()
                self.assertEqual(split[-1], "The audiobook was successfully split.")
                self.assertEqual(plan[-2], split[-2], "the same summary")
                self.assertGreaterEqual(len(plan), 4)
                as_planned = [line.replace('Wrote "out/', "", 1).replace('":', ":", 1) for line in split[:-2]]
                self.assertEqual(plan[:-2], as_planned)

                tracks = tracks_of(self.out)
                self.assertEqual([line.split(":")[0] for line in plan[:-2]], [os.path.basename(t) for t in tracks])
                end = 0.0
                for line, path in zip(plan[:-2], tracks):
                    fields = line.split(": ", 1)[1].split(", ")
                    start = parse_time(fields[0][len("start "):])
                    length = parse_time(fields[1][len("length "):])
                    # Times are truncated to the millisecond.
                    self.assertAlmostEqual(start, end, delta=0.0015, msg=line)
                    self.assertAlmostEqual(length, Track(path).seconds(), delta=0.0015, msg=line)
                    end = start + length


class NativeNameTest(TempDirTest):
    """Sources named in Latin-1 (the lone byte 0xE9, no UTF-8) are found,
    split whole, and named readably on the terminal: paths keep their bytes
    from the command line to open(), texts show the Latin-1 reading."""

    def sources(self, fixture, names):
        paths = []
        for name in names:
            path = os.path.join(os.fsencode(self.dir), name)
            shutil.copy(os.path.join(DATA, fixture), path)
            paths.append(path)
        return paths

    def test_single_merged_scan_and_dry_run(self):
        first, second = self.sources("tone-cbr.mp3", [b"Livre d\xe9 1.mp3", b"Livre d\xe9 2.mp3"])
        source = Track(first)
        # A destination named so too: the tracks and the playlist go there.
        out = os.path.join(os.fsencode(self.dir), b"sortie \xe9")
        os.mkdir(out)
        cases = [
            ("single", [first], 5),
            ("merged", [second, first], 9),
        ]
        for name, files, count in cases:
            with self.subTest(case=name):
                shutil.rmtree(out)
                os.mkdir(out)
                code, stdout, err = run(["-o", out, "--preset", "time", "--track-length", "7", "--playlist",
                                         "--tags", "both"] + files, self.dir)
                self.assertEqual(code, 0, err)
                names = sorted(n for n in os.listdir(out) if n.endswith(b".mp3"))
                self.assertEqual(len(names), count)
                joined = []
                for n in names:
                    t = Track(os.path.join(out, n))
                    self.assertEqual(t.kinds()[-1], "id3v1")
                    joined += t.audio
                self.assertTrue(joined == source.audio * len(files), "every frame reaches the tracks")
                self.assertEqual(ffmpeg_errors(os.path.join(out, names[-1])), "")
                with open(os.path.join(out, b"Track.m3u"), "rb") as f:
                    self.assertEqual(f.read().splitlines(), names)
                self.assertIn('Wrote "%s/Track 001.mp3"' % os.path.join(self.dir, "sortie \u00e9"), stdout)

        # The log names the source readably; given twice, the warning too.
        code, stdout, err = run(["-v", "--dry-run", "-o", out, "--preset", "time", "--track-length", "7", first, first],
                                self.dir)
        self.assertEqual(code, 0, err)
        self.assertIn("Livre d\u00e9 1.mp3", err)
        self.assertIn("korvane-split: warning: ", err)
        self.assertNotIn("\ufffd", err)
        self.assertEqual(stdout.splitlines()[-1], "Dry run: nothing was written.")
        self.assertEqual(len(stdout.splitlines()), 9 + 2)

        code, stdout, err = run(["--scan", first], self.dir)
        self.assertEqual(code, 0, err)
        self.assertEqual(stdout.splitlines()[0], os.path.join(self.dir, "Livre d\u00e9 1.mp3"))

        # A missing file is named readably too; a C1 byte is no control character.
        code, stdout, err = run(["-o", out, b"absent \xe9\x9b.mp3"], self.dir)
        self.assertEqual(code, 5, err)
        self.assertEqual(err, "korvane-split: File absent \u00e9\ufffd.mp3 not found.\n")


class MixedBitrateTest(TempDirTest):
    """Two CBR parts at 128 and 64 kbit/s merged: the track holding frames of
    both is a VBR track with a Xing frame, so players get its length right;
    every frame of the sources reaches the tracks."""

    def encode(self, name, kbits):
        wav = os.path.join(self.dir, "tone.wav")
        if not os.path.exists(wav):
            subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                            "sine=frequency=440:sample_rate=44100:duration=4", "-ac", "2", wav], check=True)
        # -t: no Info frame of lame's own, so the part is plain CBR.
        # --resample: lame would take a lower rate for 64 kbit/s.
        subprocess.run(["lame", "--quiet", "-t", "--cbr", "-b", str(kbits), "--resample", "44.1", wav,
                        os.path.join(self.dir, name)], check=True)
        return name

    def test_merged_track_of_two_bitrates(self):
        parts = [self.encode("part 1.mp3", 128), self.encode("part 2.mp3", 64)]
        sources = [Track(os.path.join(self.dir, p)) for p in parts]
        self.assertEqual({Header(f).bitrate for f in sources[0].audio}, {128000})
        self.assertEqual({Header(f).bitrate for f in sources[1].audio}, {64000})
        self.assertEqual({Header(f).rate for f in sources[0].audio + sources[1].audio}, {44100})
        tracks = self.split(["--preset", "time", "--track-length", "5", "--tags", "v2"] + parts)
        self.assertEqual(len(tracks), 2)
        joined = []
        for path in tracks:
            t = Track(path)
            joined += t.audio  # without the silent frames that carry a cut's bit reservoir
            self.assertEqual(ffmpeg_errors(path), "", path)
            rates = {Header(f).bitrate for f in t.all_frames}
            self.assertEqual(bool(t.info), len(rates) > 1, path)
            frames = sum(Header(f).samples / Header(f).rate for f in t.all_frames)
            probed = float(ffprobe(path, "format=duration")[0])
            self.assertAlmostEqual(probed, frames, delta=0.002, msg=path)
        self.assertEqual(len({Header(f).bitrate for f in Track(tracks[0]).all_frames}), 2, "the first track mixes")
        self.assertTrue(joined == sources[0].audio + sources[1].audio, "every frame reaches the tracks")


class InterruptTest(TempDirTest):
    """A run ended by a signal in the middle of the book leaves only whole
    tracks under track names. SIGTERM ends it as Ctrl+C does (the track in
    work is dropped, its temporary file removed); after SIGKILL at most the
    temporary file of the track in work stays, under its hidden name."""

    def large_book(self):
        """80 minutes (75 MB) of one CBR fixture; returns its audio frames."""
        with open(os.path.join(DATA, "tone-cbr.mp3"), "rb") as f:
            part = f.read()
        with open(os.path.join(self.dir, "book.mp3"), "wb") as f:
            for _ in range(160):
                f.write(part)
        return Track(os.path.join(DATA, "tone-cbr.mp3")).audio * 160

    def interrupt(self, sig):
        """Starts a split into 16 tracks and sends the signal once the second
        track is written; returns the exit status."""
        shutil.rmtree(self.out)
        os.mkdir(self.out)
        p = subprocess.Popen([EXE, "-q", "-o", "out", "--preset", "time", "--track-length", "300", "--tags", "both",
                              "book.mp3"], cwd=self.dir, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        second = os.path.join(self.out, "Track 002.mp3")
        while not os.path.exists(second) and p.poll() is None:
            time.sleep(0.002)
        p.send_signal(sig)
        p.communicate(timeout=60)
        return p.returncode

    def test_signals(self):
        book = self.large_book()
        statuses = {}
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGKILL):
            with self.subTest(signal=sig.name):
                statuses[sig] = self.interrupt(sig)
                names = sorted(os.listdir(self.out))
                tracks = [n for n in names if not n.startswith(".")]
                hidden = [n for n in names if n.startswith(".")]
                self.assertTrue(2 <= len(tracks) < 16, names)
                self.assertEqual(tracks, ["Track %03d.mp3" % (i + 1) for i in range(len(tracks))])
                if sig == signal.SIGKILL:
                    self.assertLessEqual(len(hidden), 1, names)
                    self.assertTrue(all(re.fullmatch(r"\.korvane-[0-9a-f]+\.part", n) for n in hidden), names)
                else:
                    self.assertEqual(hidden, [])
                joined = []
                for n in tracks:
                    t = Track(os.path.join(self.out, n))
                    self.assertEqual(t.kinds()[-1], "id3v1", n)
                    joined += t.audio
                # Whole tracks, in order, from the start of the book.
                self.assertTrue(joined == book[:len(joined)], "frames differ")
                self.assertEqual(ffmpeg_errors(os.path.join(self.out, tracks[-1])), "")
        self.assertEqual(statuses[signal.SIGTERM], statuses[signal.SIGINT], "SIGTERM ends a run as Ctrl+C does")
        self.assertNotEqual(statuses[signal.SIGINT], 0)
        self.assertEqual(statuses[signal.SIGKILL], -signal.SIGKILL)


def main():
    global EXE, DATA
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--data", required=True)
    args, rest = parser.parse_known_args()
    EXE, DATA = os.path.abspath(args.exe), os.path.abspath(args.data)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
