#!/usr/bin/env python3
"""End-to-end tests of the loudness options of korvane-split (--gain,
--even-loudness, --replaygain), checked by programs we did not write:
mp3gain (the frames of `mp3gain -g STEPS` are the reference for --gain),
ffmpeg's ebur128 filter (the loudness of the tracks), ffprobe (the
ReplayGain tags as players read them).

The speech is made at test time: espeak-ng reads a text, sox sets the
parts' levels, lame encodes them. Frames are read by test_split.py's reader.

Usage: test_loudness.py --exe KORVANE_SPLIT --data TESTS_DATA [unittest args]
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_split import Track, ffmpeg_errors, mpg123_notes  # noqa: E402

EXE = ""
DATA = ""

# Every Layer III fixture of tests/data: CBR, VBR (Xing), Info frame, 32 and
# 48 kHz, MPEG-2 22.05 kHz mono, MPEG-2.5 8 kHz mono, CRC, stereo, ID3 tags.
LAYER3_FIXTURES = ["tone-cbr.mp3", "tone-vbr.mp3", "tone-info.mp3", "tone-32k.mp3", "tone-48k.mp3",
                   "tone-22k.mp3", "tone-8k.mp3", "tone-crc.mp3", "tone-left.mp3", "speech1.mp3"]

TEXT = ("Chapter one. It was a bright cold day in April, and the clocks were striking thirteen. "
        "Winston Smith, his chin nuzzled into his breast in an effort to escape the vile wind, slipped "
        "quickly through the glass doors of Victory Mansions, though not quickly enough to prevent a "
        "swirl of gritty dust from entering along with him. The hallway smelt of boiled cabbage and old "
        "rag mats. At one end of it a coloured poster, too large for indoor display, had been tacked to "
        "the wall. It depicted simply an enormous face, more than a metre wide.")


def run(args, cwd):
    p = subprocess.run([EXE] + list(args), cwd=cwd, capture_output=True)
    return p.returncode, p.stdout.decode("utf-8"), p.stderr.decode("utf-8")


def sh(args, cwd):
    subprocess.run(args, cwd=cwd, check=True, capture_output=True)


def audio_frames(path):
    """The audio frames of a file: without tags and the Xing/Info frame."""
    return Track(path).audio


def ebur128(path, before=""):
    """ffmpeg's integrated loudness (LUFS) and sample peak (dBFS) of a file,
    after the filters `before` when given."""
    p = subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-i", path, "-af",
                        before + "ebur128=peak=sample", "-f", "null", "-"], capture_output=True)
    text = p.stderr.decode()
    summary = text[text.rfind("Summary:"):]
    lufs = float(re.search(r"I:\s+(-?[\d.]+) LUFS", summary).group(1))
    peak = float(re.search(r"Peak:\s+(-?[\d.inf]+) dBFS", summary).group(1))
    return lufs, peak


def tracks_of(directory):
    return sorted(os.path.join(directory, n) for n in os.listdir(directory) if n.endswith(".mp3"))


class TempDirTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="korvane-loudness-")
        self.out = os.path.join(self.dir, "out")
        os.mkdir(self.out)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def split(self, args, expect=0):
        code, out, err = run(["-o", "out", "--overwrite"] + args, self.dir)
        self.assertEqual(code, expect, err)
        return out, err

    def speech(self, name, db, lame, rate=44100, channels=2):
        """espeak-ng's reading of TEXT twice with pauses, compressed as a
        narration is mastered (about 15 dB from loudness to peak), peaks at
        -6 dBFS and then `db` dB, as `name` encoded by lame with `lame` options."""
        wav = os.path.join(self.dir, "voice.wav")
        if not os.path.exists(wav):
            sh(["espeak-ng", "-w", "raw.wav", TEXT], self.dir)
            sh(["sox", "raw.wav", "voice.wav", "compand", "0.02,0.3", "6:-70,-60,-20", "-8", "-90", "0.1",
                "pad", "0", "1.5", "repeat", "1", "gain", "-n", "-6"], self.dir)
        sh(["sox", "voice.wav", "-r", str(rate), "-c", str(channels), "part.wav", "vol", "%gdB" % db], self.dir)
        sh(["lame", "--quiet"] + lame + ["part.wav", name], self.dir)
        return name


class GainTest(TempDirTest):
    """--gain DB makes of every Layer III fixture exactly the frames
    `mp3gain -g STEPS` makes, and --gain -DB on its tracks gives the source
    frames back (but for granules the gain took to a limit of the field, as
    LAME's two granules at 255 in tone-vbr.mp3: there it gives what mp3gain's
    own +x, -x gives); Layer I/II files are told about and copied unchanged."""

    def test_frames_equal_mp3gain_and_undo(self):
        for fixture in LAYER3_FIXTURES:
            for steps in (3, -2):
                with self.subTest(fixture=fixture, steps=steps):
                    shutil.copy(os.path.join(DATA, fixture), os.path.join(self.dir, "book.mp3"))
                    shutil.copy(os.path.join(DATA, fixture), os.path.join(self.dir, "ref.mp3"))
                    sh(["mp3gain", "-q", "-s", "s", "-g", str(steps), "ref.mp3"], self.dir)
                    source = audio_frames(os.path.join(self.dir, "book.mp3"))
                    reference = audio_frames(os.path.join(self.dir, "ref.mp3"))
                    self.assertNotEqual(reference, source)  # mp3gain did change them
                    sh(["mp3gain", "-q", "-s", "s", "-g", str(-steps), "ref.mp3"], self.dir)
                    reference_back = audio_frames(os.path.join(self.dir, "ref.mp3"))
                    if fixture != "tone-vbr.mp3" or steps < 0:
                        self.assertEqual(reference_back, source)

                    # Whole book in one track, frames as they are otherwise.
                    self.split(["--preset", "time", "--track-length", "86400", "--tags", "none",
                                "--gain", str(steps * 1.5), "book.mp3"])
                    [track] = tracks_of(self.out)
                    self.assertEqual(audio_frames(track), reference)
                    self.assertEqual(ffmpeg_errors(track), "")

                    os.replace(track, os.path.join(self.dir, "gained.mp3"))
                    self.split(["--preset", "time", "--track-length", "86400", "--tags", "none",
                                "--gain", str(-steps * 1.5), "gained.mp3"])
                    [back] = tracks_of(self.out)
                    self.assertEqual(audio_frames(back), reference_back)
                    os.remove(back)

    def test_gain_across_many_tracks_and_silence(self):
        # Cut in pauses with silence inserted: every frame from the source
        # still carries the gain, the inserted ones are untouched silence.
        shutil.copy(os.path.join(DATA, "speech1.mp3"), os.path.join(self.dir, "book.mp3"))
        shutil.copy(os.path.join(DATA, "speech1.mp3"), os.path.join(self.dir, "ref.mp3"))
        sh(["mp3gain", "-q", "-s", "s", "-g", "-4", "ref.mp3"], self.dir)
        self.split(["--preset", "podcast", "--track-length", "10", "--gain", "-6", "book.mp3"])
        tracks = tracks_of(self.out)
        self.assertGreater(len(tracks), 2)
        frames = []
        for t in tracks:
            frames += Track(t).audio
            self.assertEqual(mpg123_notes(t), "", t)
        self.assertEqual(frames, audio_frames(os.path.join(self.dir, "ref.mp3")))

    def test_layer2_is_told_and_copied(self):
        shutil.copy(os.path.join(DATA, "tone-mp2.mp3"), os.path.join(self.dir, "book.mp3"))
        for option in (["--gain", "6"], ["--even-loudness"]):
            with self.subTest(option=option):
                _, err = self.split(["--preset", "time", "--track-length", "86400", "--tags", "none"] + option +
                                    ["book.mp3"])
                self.assertIn("book.mp3 is no MPEG Layer III file", err)
                [track] = tracks_of(self.out)
                self.assertEqual(audio_frames(track), audio_frames(os.path.join(self.dir, "book.mp3")))

    def test_bad_values(self):
        for args in (["--gain", "loud"], ["--gain", "61"], ["--gain", ""],
                     ["--gain", "3", "--even-loudness"]):
            with self.subTest(args=args):
                code, _, err = run(["-o", "out"] + args + [os.path.join(DATA, "tone-cbr.mp3")], self.dir)
                self.assertEqual(code, 2, err)
                self.assertIn("gain", err)


class EvenLoudnessTest(TempDirTest):
    """A book of three parts read at 0, -9 and -4.5 dB (CBR, VBR, CBR with
    CRC; joint stereo, 44.1 kHz) comes out even: every track's integrated loudness is within
    2 dB of -18 LUFS and of the others', tracks running across parts
    included; the report names each part's loudness (as ffmpeg measures it),
    peak and gain. Files of other formats (mono, MPEG-2 22.05 kHz, MPEG-2.5
    8 kHz, CRC-protected) split on their own get the gain reported, and
    reach -18 LUFS as well."""

    def report(self, out, name):
        m = re.search(re.escape(name) + r": (-?[\d.]+) LUFS, peak (-?[\d.]+) dBFS; gain ([-+][\d.]+) dB "
                      r"\((-?\d+) steps?\)", out)
        self.assertIsNotNone(m, out)
        return float(m.group(1)), float(m.group(2)), int(m.group(4))

    def test_three_parts_at_different_levels(self):
        parts = [self.speech("part 1.mp3", 0, ["-b", "128", "-m", "j"]),
                 self.speech("part 2.mp3", -9, ["-V", "4", "-m", "j"]),
                 self.speech("part 3.mp3", -4.5, ["-p", "-b", "96", "--resample", "44.1", "-m", "j"])]
        before = [ebur128(os.path.join(self.dir, p))[0] for p in parts]
        self.assertGreater(max(before) - min(before), 8)

        out, err = self.split(["--preset", "time", "--track-length", "25", "--even-loudness"] + parts)
        for p, lufs in zip(parts, before):
            measured, _, steps = self.report(out, p)
            self.assertAlmostEqual(measured, lufs, delta=0.2)  # our measure against ffmpeg's
            self.assertAlmostEqual(measured + steps * 1.505, -18, delta=2)

        tracks = tracks_of(self.out)
        self.assertGreaterEqual(len(tracks), 4)
        measures = [ebur128(t) for t in tracks]
        levels = [lufs for lufs, _ in measures]
        for t, (lufs, peak) in zip(tracks, measures):
            self.assertAlmostEqual(lufs, -18, delta=2, msg=t)
            self.assertLess(peak, 0.0, t)  # no clipping
            self.assertEqual(ffmpeg_errors(t), "", t)
        self.assertLess(max(levels) - min(levels), 2, levels)
        print("\nparts' loudness before (LUFS): %s; tracks' after: %s" % (
            ", ".join("%.1f" % x for x in before), ", ".join("%.1f" % x for x in levels)), file=sys.stderr)

    def test_each_file_gain_on_its_own_frames(self):
        # Part 2 is part 1 made 9 dB quieter by mp3gain itself (lossless), so
        # the frames each part must end with are mp3gain's of its own steps,
        # also in the track holding the end of part 1 and the start of part 2.
        for name in ("part 1.mp3", "part 2.mp3"):
            shutil.copy(os.path.join(DATA, "speech1.mp3"), os.path.join(self.dir, name))
        sh(["mp3gain", "-q", "-s", "s", "-g", "-6", "part 2.mp3"], self.dir)
        out, _ = self.split(["--preset", "time", "--track-length", "40", "--even-loudness",
                             "part 1.mp3", "part 2.mp3"])
        expected = []
        for name in ("part 1.mp3", "part 2.mp3"):
            _, _, steps = self.report(out, name)
            shutil.copy(os.path.join(self.dir, name), os.path.join(self.dir, "ref.mp3"))
            sh(["mp3gain", "-q", "-s", "s", "-g", str(steps), "ref.mp3"], self.dir)
            expected += audio_frames(os.path.join(self.dir, "ref.mp3"))
        self.assertEqual(self.report(out, "part 2.mp3")[2] - self.report(out, "part 1.mp3")[2], 6)
        tracks = tracks_of(self.out)
        self.assertEqual(len(tracks), 3)  # 60 s parts: the second track spans both
        self.assertEqual([f for t in tracks for f in audio_frames(t)], expected)

    def test_formats_on_their_own(self):
        parts = [self.speech("a mono.mp3", -10, ["-b", "64", "-m", "m"], channels=1),
                 self.speech("b 22k.mp3", -3, ["-b", "32", "-m", "m", "--resample", "22.05"], channels=1),
                 self.speech("c 8k.mp3", -8, ["-b", "16", "-m", "m", "--resample", "8"], channels=1),
                 self.speech("d crc.mp3", -7, ["-p", "-b", "128", "-m", "j"])]
        out, _ = self.split(["--preset", "time", "--track-length", "86400", "--separate", "--keep-order",
                             "--even-loudness"] + parts)
        for track, part in zip(tracks_of(self.out), parts):
            with self.subTest(part=part):
                measured, _, steps = self.report(out, part)
                self.assertAlmostEqual(measured, ebur128(os.path.join(self.dir, part))[0], delta=0.2)
                after = ebur128(track)[0]
                self.assertAlmostEqual(after, measured + steps * 1.505, delta=0.3)
                self.assertAlmostEqual(after, -18, delta=2)

    def test_peaks_hold_the_gain_back(self):
        # Loud peaks over quiet speech: full gain would clip.
        self.speech("quiet.mp3", -20, ["-b", "128", "-m", "j"])
        sh(["sox", "part.wav", "click.wav", "synth", "0.05", "sine", "1000", "vol", "0.95"], self.dir)
        sh(["sox", "part.wav", "click.wav", "peaky.wav"], self.dir)
        sh(["lame", "--quiet", "-b", "128", "-m", "j", "peaky.wav", "peaky.mp3"], self.dir)
        out, err = self.split(["--preset", "time", "--track-length", "86400", "--even-loudness", "peaky.mp3"])
        self.assertIn("held back to avoid clipping", out)
        self.assertIn("peaky.mp3 gets less gain", err)
        [track] = tracks_of(self.out)
        self.assertLess(ebur128(track)[1], 0.0)


class ReplayGainTest(TempDirTest):
    """--replaygain puts REPLAYGAIN_* TXXX frames in each track's ID3v2.3
    tag, as ffprobe reads them and ffmpeg's volume filter applies them: each
    track's gain is -18 LUFS minus its loudness by ffmpeg, the album's the
    same on every track; the audio frames stay those of a split without the
    option, with tags v2, v1 only (a new ID3v2 tag) or none."""

    def probe(self, path):
        p = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format_tags", "-of", "json", path],
                           capture_output=True, check=True)
        return {k.upper(): v for k, v in json.loads(p.stdout)["format"].get("tags", {}).items()}

    def test_tags_read_back(self):
        parts = [self.speech("part 1.mp3", 0, ["-b", "128", "-m", "j"]),
                 self.speech("part 2.mp3", -9, ["-b", "128", "-m", "j"])]
        for tags in ("v2", "v1", "none"):
            with self.subTest(tags=tags):
                for t in tracks_of(self.out):
                    os.remove(t)
                self.split(["--preset", "time", "--track-length", "30", "--tags", tags, "--track-total"] + parts)
                plain = [audio_frames(t) for t in tracks_of(self.out)]
                self.split(["--preset", "time", "--track-length", "30", "--tags", tags, "--track-total",
                            "--replaygain"] + parts)
                tracks = tracks_of(self.out)
                self.assertEqual([audio_frames(t) for t in tracks], plain)
                albums = set()
                for t in tracks:
                    tags_read = self.probe(t)
                    lufs, peak = ebur128(t)
                    gain = float(tags_read["REPLAYGAIN_TRACK_GAIN"].split()[0])
                    self.assertTrue(tags_read["REPLAYGAIN_TRACK_GAIN"].endswith(" dB"))
                    self.assertAlmostEqual(gain, -18 - lufs, delta=0.3, msg=t)
                    self.assertAlmostEqual(float(tags_read["REPLAYGAIN_TRACK_PEAK"]), 10 ** (peak / 20), delta=0.05)
                    if tags == "v2" and lufs > -60:  # ffmpeg applies the track gain it read: -18 LUFS
                        self.assertAlmostEqual(ebur128(t, "volume=replaygain=track:replaygain_noclip=0,")[0], -18, delta=0.3, msg=t)
                    albums.add((tags_read["REPLAYGAIN_ALBUM_GAIN"], tags_read["REPLAYGAIN_ALBUM_PEAK"]))
                    if tags == "v2":
                        self.assertRegex(tags_read.get("TRACK", ""), r"^\d+/%d$" % len(tracks))
                self.assertEqual(len(albums), 1, albums)
                self.assertEqual(ffmpeg_errors(tracks[0]), "")  # a tag put in front of the audio, too
                # The album is the parts together: between the loud and the quiet part.
                album_gain = float(next(iter(albums))[0].split()[0])
                gains = [float(self.probe(t)["REPLAYGAIN_TRACK_GAIN"].split()[0]) for t in tracks]
                self.assertTrue(min(gains) - 0.1 <= album_gain <= max(gains) + 0.1, (album_gain, gains))

    def test_long_track_on_windows(self):
        """A track longer than 15 minutes is measured on windows: its gain
        still matches ffmpeg's whole-file measure, and its peak is the bound
        above the windows' peak, never below the track's own."""
        self.speech("voice.mp3", 0, ["-b", "32"], rate=22050, channels=1)
        seconds = float(subprocess.run(["soxi", "-D", "part.wav"], cwd=self.dir, capture_output=True,
                                       check=True).stdout)
        sh(["sox", "part.wav", "long.wav", "repeat", str(int(16 * 60 / seconds))], self.dir)
        sh(["lame", "--quiet", "-b", "32", "long.wav", "long.mp3"], self.dir)
        self.split(["--preset", "time", "--track-length", "86400", "--replaygain", "long.mp3"])
        [track] = tracks_of(self.out)
        lufs, peak = ebur128(track)
        tags_read = self.probe(track)
        self.assertAlmostEqual(float(tags_read["REPLAYGAIN_TRACK_GAIN"].split()[0]), -18 - lufs, delta=0.3)
        tagged_peak = float(tags_read["REPLAYGAIN_TRACK_PEAK"])
        self.assertGreater(tagged_peak, 1.05 * 10 ** (peak / 20))
        self.assertLess(tagged_peak, 1.25 * 10 ** (peak / 20))
        self.assertEqual(tags_read["REPLAYGAIN_ALBUM_PEAK"], tags_read["REPLAYGAIN_TRACK_PEAK"])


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
