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
