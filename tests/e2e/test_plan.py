#!/usr/bin/env python3
"""End-to-end tests of korvane-split's plans: chapter cuts reported as what
they are, plans saved as CUE sheets and split again from them, chapter marks
snapped into pauses. Builds on the helpers of test_split.py."""

import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_split as ts  # noqa: E402


def tag_chapters(path, chapters):
    """Gives an MP3 file ID3v2.4 CHAP frames; chapters are (start ms, title)."""
    from mutagen.id3 import CHAP, CTOC, CTOCFlags, ID3, TIT2
    tags = ID3()
    ids = ["ch%d" % i for i in range(len(chapters))]
    tags.add(CTOC(element_id="toc", flags=CTOCFlags.TOP_LEVEL | CTOCFlags.ORDERED, child_element_ids=ids,
                  sub_frames=[]))
    for cid, (start, title) in zip(ids, chapters):
        tags.add(CHAP(element_id=cid, start_time=start, end_time=start + 1000,
                      sub_frames=[TIT2(encoding=3, text=title)]))
    tags.save(path, v2_version=4, v1=0)


class ChapterCutTest(ts.TempDirTest):
    """Cuts at chapter marks are reported by the origin of their mark and are
    never a pause that was not found: a book of chapters much longer than
    the track length, cut at its marks alone, gets no 'no pause' warning but
    a note naming --split-long-chapters."""

    def test_long_chapters_from_tags_and_a_cue_sheet(self):
        # Twelve minutes: a tag chapter at the start of part 1 and of part
        # 7, a CUE sheet mark 30 s into part 4.
        names = ["part %02d.mp3" % (i + 1) for i in range(12)]
        for name in names:
            shutil.copy(os.path.join(ts.DATA, "speech1.mp3"), os.path.join(self.dir, name))
        tag_chapters(os.path.join(self.dir, names[0]), [(0, "Eins")])
        tag_chapters(os.path.join(self.dir, names[6]), [(0, "Zwei")])
        with open(os.path.join(self.dir, "part 04.cue"), "w") as f:
            f.write('FILE "part 04.mp3" MP3\n  TRACK 01 AUDIO\n    TITLE "Mitte"\n    INDEX 01 00:30:00\n')

        code, out, err = ts.run(["--dry-run", "-o", "out", "--chapters", "--track-length", "5"] + names, self.dir)
        self.assertEqual(code, 0, err)
        lines = out.splitlines()
        self.assertRegex(lines[0], r"^Track 001\.mp3: start 0:00\.000, length 3:30\.\d{3}, cut at a CUE sheet mark$")
        self.assertRegex(lines[1], r"^Track 002\.mp3: start 3:30\.\d{3}, length 2:30\.\d{3}, cut at a chapter mark$")
        self.assertRegex(lines[2], r"^Track 003\.mp3: start 6:00\.\d{3}, length 6:00\.\d{3}, end of input$")
        self.assertEqual(lines[3], "3 tracks, shortest 2:30, longest 6:00; 0 cuts in pauses, 0 at the track length, "
                                   "2 at chapter marks.")
        self.assertNotIn("no pause", err)
        self.assertNotIn("--min-silence", err)
        self.assertEqual(err, "korvane-split: note: chapters much longer than the wanted 0:05: Track 003.mp3 (6:00); "
                              "--split-long-chapters cuts them in pauses too\n")

        # Cut in pauses too, the long chapters are gone and so is the note.
        code, out, err = ts.run(["--dry-run", "-o", "out", "--chapters", "--split-long-chapters",
                                 "--track-length", "60"] + names, self.dir)
        self.assertEqual(code, 0, err)
        self.assertEqual(err, "")
        self.assertIn("at chapter marks.", out)


class PlanSheetTest(ts.TempDirTest):
    """A plan saved with --save-cue (from a dry run or a split) and split
    again with --cue gives the same track files, byte for byte: the same
    frames, tags and inserted silence. A sheet naming a file that is not
    split, or one that cannot be read, is refused before anything runs."""

    SPEECH = ["speech1.mp3", "speech2.mp3", "speech3.mp3"]
    CASES = [
        (SPEECH, ["--preset", "audiobook", "--track-length", "20", "--playlist"]),
        (SPEECH, ["--preset", "podcast", "--track-length", "30"]),
        (SPEECH, ["--preset", "pause", "--tags", "both"]),
        (SPEECH, ["--noise", "medium", "--separate", "--track-length", "25", "--prefix", "Kapitel", "--digits", "2"]),
        (["tone-cbr.mp3"] * 2, ["--preset", "time", "--track-length", "7"]),
        (["tone-vbr.mp3"] * 2, ["--min-silence", "500", "--track-length", "4"]),
        (["tone-22k.mp3"] * 2, ["--preset", "pause", "--separate"]),
        (["tone-8k.mp3"] * 3, ["--preset", "time", "--track-length", "2"]),
        (["tone-48k.mp3"] * 2, ["--preset", "time", "--track-length", "1", "--separate"]),
    ]

    def book(self, fixtures):
        names = []
        for i, fixture in enumerate(fixtures):
            name = "part %d.mp3" % (i + 1)
            shutil.copy(os.path.join(ts.DATA, fixture), os.path.join(self.dir, name))
            names.append(name)
        return names

    def split_into(self, directory, args):
        code, out, err = ts.run(["-q", "-o", directory] + args, self.dir)
        self.assertEqual(code, 0, err)
        folder = os.path.join(self.dir, directory)
        files = {}
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as f:
                files[name] = f.read()
        return files

    def test_round_trip_on_several_books_and_presets(self):
        for fixtures, options in self.CASES:
            for dry in (True, False):
                with self.subTest(fixture=fixtures[0], options=options, dry_run=dry):
                    for d in ("first", "again"):
                        shutil.rmtree(os.path.join(self.dir, d), ignore_errors=True)
                        os.mkdir(os.path.join(self.dir, d))
                    names = self.book(fixtures)
                    sheet = os.path.join(self.dir, "plan.cue")
                    if dry:
                        code, _, err = ts.run(["-q", "--dry-run", "-o", "first", "--save-cue", "plan.cue"] + options +
                                              names, self.dir)
                        self.assertEqual(code, 0, err)
                        first = self.split_into("first", options + names)
                    else:
                        first = self.split_into("first", ["--save-cue", "plan.cue"] + options + names)
                    text = open(sheet, encoding="utf-8").read()
                    self.assertEqual(text.count("  TRACK "), len([n for n in first if n.endswith(".mp3")]))
                    again = self.split_into("again", ["--cue", "plan.cue"] + options + names)
                    self.assertEqual(sorted(first), sorted(again))
                    for name in first:
                        self.assertEqual(first[name], again[name], name)

    def test_chapter_book_with_hand_edited_sheet(self):
        # A book with tag chapters, planned with them; the sheet is edited
        # (a mark removed, a title changed) and split again: the edit holds.
        names = self.book(self.SPEECH)
        tag_chapters(os.path.join(self.dir, names[0]), [(0, "Eins"), (30000, "Zwei")])
        tag_chapters(os.path.join(self.dir, names[2]), [(10000, "Drei")])
        code, out, err = ts.run(["--dry-run", "-o", "out", "--chapters", "--save-cue", "plan.cue"] + names, self.dir)
        self.assertEqual(code, 0, err)
        self.assertEqual(out.count("cut at a chapter mark"), 2, out)
        text = open(os.path.join(self.dir, "plan.cue"), encoding="utf-8").read()
        self.assertIn('FILE "part 1.mp3" MP3', text)
        self.assertIn('FILE "part 3.mp3" MP3', text)
        self.assertIn('TITLE "Zwei"', text)
        text = text.replace('TITLE "Zwei"', 'TITLE "Zwei neu"')
        # Drops the last TRACK (the mark "Drei"): its track joins the one before.
        text = text[:text.rindex("  TRACK ")]
        with open(os.path.join(self.dir, "plan.cue"), "w", encoding="utf-8") as f:
            f.write(text)
        tracks = self.split_into("out", ["--cue", "plan.cue", "--tags", "v2"] + names)
        self.assertEqual(len(tracks), 2)
        from mutagen.id3 import ID3
        titles = [str(ID3(os.path.join(self.out, n))["TIT2"]) for n in sorted(tracks)]
        self.assertEqual(titles, ["Eins 001", "Zwei neu 002"])

    def test_bad_sheets_are_refused(self):
        names = self.book(self.SPEECH)
        with open(os.path.join(self.dir, "other.cue"), "w") as f:
            f.write('FILE "other.mp3" MP3\n  TRACK 01 AUDIO\n    INDEX 01 00:10:00\n')
        for args, message in [
            (["--cue", "other.cue"], 'the CUE sheet other.cue names the file "other.mp3", which is none of the files'),
            (["--cue", "missing.cue"], "the CUE sheet missing.cue cannot be read"),
            (["--save-cue", "no/such/dir/plan.cue"], "the CUE sheet no/such/dir/plan.cue cannot be written"),
        ]:
            with self.subTest(args=args):
                code, _, err = ts.run(["-q", "--dry-run", "-o", "out"] + args + names, self.dir)
                self.assertEqual(code, 8, err)
                self.assertIn(message, err)


class SnapTest(ts.TempDirTest):
    """A hand-made CUE sheet whose marks lie a second or so inside the
    speech: without --snap the cuts fall in the speech, with --snap every
    cut lies in a pause, where a pause cut would go, and the report names
    each mark and how far it moved. Marks too far from any pause stay."""

    SPEECH = ["speech1.mp3", "speech2.mp3", "speech3.mp3"]
    # (file, mark in seconds): 1.3 s before, 1.1 s after, 1.2 s before a pause.
    MARKS = [("speech1.mp3", 24.85), ("speech2.mp3", 15.15), ("speech3.mp3", 12.35)]

    def plan(self, extra):
        for name in self.SPEECH:
            shutil.copy(os.path.join(ts.DATA, name), os.path.join(self.dir, name))
        sheet = ""
        for i, (name, seconds) in enumerate(self.MARKS):
            frames = round(seconds * 75)
            sheet += 'FILE "%s" MP3\n  TRACK %02d AUDIO\n    TITLE "Kapitel %d"\n    INDEX 01 %02d:%02d:%02d\n' % (
                name, i + 1, i + 1, frames // 75 // 60, frames // 75 % 60, frames % 75)
        with open(os.path.join(self.dir, "marks.cue"), "w") as f:
            f.write(sheet)
        code, out, err = ts.run(["--dry-run", "-o", "out", "--cue", "marks.cue"] + extra + self.SPEECH, self.dir)
        self.assertEqual(code, 0, err)
        return out.splitlines()

    def cuts_in_pauses(self, lines):
        pauses = ts.speech_pauses()
        part = ts.Track(os.path.join(ts.DATA, "speech1.mp3")).seconds()
        starts = [ts.parse_time(line.split("start ")[1].split(",")[0]) for line in lines if ", length " in line][1:]
        self.assertEqual(len(starts), 3, lines)
        inside = []
        for start in starts:
            name = self.SPEECH[int(start // part)]
            local = start - (start // part) * part - ts.LAME_DELAY
            inside.append(any(p[0] <= local <= p[1] for p in pauses[name]))
        return inside

    def test_marks_a_little_inside_speech_land_in_pauses(self):
        self.assertEqual(self.cuts_in_pauses(self.plan([])), [False, False, False])
        lines = self.plan(["--snap", "3"])
        self.assertEqual(self.cuts_in_pauses(lines), [True, True, True])
        report = [line for line in lines if line.startswith("mark ")]
        self.assertEqual(len(report), 3, lines)
        self.assertRegex(report[0], r'^mark "Kapitel 1" of speech1\.mp3 moved from 0:24\.853 to 0:2[67]\.\d{3} '
                                    r'\(\+[12]\.\d{3} s\), into a pause of [12]\.\d s$')
        self.assertRegex(report[1], r'^mark "Kapitel 2" of speech2\.mp3 moved from 0:15\.146 to 0:1[34]\.\d{3} '
                                    r'\(-[12]\.\d{3} s\), into a pause of [12]\.\d s$')
        # The cuts take the marks' titles and kind.
        self.assertEqual(sum("cut at a CUE sheet mark" in line for line in lines), 3)

    def test_marks_out_of_reach_stay(self):
        lines = self.plan(["--snap", "1"])
        report = [line for line in lines if line.startswith("mark ")]
        self.assertEqual(report[0], 'mark "Kapitel 1" of speech1.mp3 at 0:24.853 stays: no pause within 1 s')
        self.assertEqual(self.cuts_in_pauses(lines)[0], False)

    def test_snap_needs_marks(self):
        code, _, err = ts.run(["--dry-run", "-o", "out", "--snap", "3", "x.mp3"], self.dir)
        self.assertEqual(code, 2)
        self.assertIn("--snap needs --chapters or --cue", err)


def main():
    import argparse
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--data", required=True)
    args, rest = parser.parse_known_args()
    ts.EXE, ts.DATA = os.path.abspath(args.exe), os.path.abspath(args.data)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
