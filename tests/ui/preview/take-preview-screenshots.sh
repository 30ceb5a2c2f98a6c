#!/usr/bin/env bash
# Pictures of the preview window for a look by eye, into screenshots/
# (not committed): the sample book (resources/sample) with 1-minute tracks,
# and a 60-minute book with 10-minute tracks whose second half is 12 dB
# quieter over a louder noise floor, so that the automatic threshold has to
# follow it. The book is made once (tests/data/gen-speech.py, sox, lame) into
# the build directory, and from it, once too, a 12-hour book (the hour
# twelve times, its frames copied by ffmpeg) and a book of six chapters
# (4-second breaks, ID3 chapter frames written with mutagen) with English
# and German titles. Those three show the preview as an editor
# (editor-*.png).
# Usage: take-preview-screenshots.sh [build-dir]   (default: build)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
out="$here/screenshots"
test="$build/tests/ui/preview/test_ui_preview"
mkdir -p "$out"

book="$build/preview-book-60min.mp3"
if [ ! -s "$book" ]; then
  echo "Making $book (once) ..." >&2
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  python3 "$here/tests/data/gen-speech.py" 11 600 44100 "$work/a.wav" /dev/null
  python3 "$here/tests/data/gen-speech.py" 12 600 44100 "$work/b.wav" /dev/null
  python3 "$here/tests/data/gen-speech.py" 13 600 44100 "$work/c.wav" /dev/null
  sox "$work/a.wav" "$work/b.wav" "$work/c.wav" "$work/loud.wav"
  # The same half again, 12 dB down, with a brown-noise floor about -50 dBFS.
  sox -R "$work/loud.wav" "$work/quiet-speech.wav" vol -12 dB
  sox -R -n -r 44100 -c 1 -b 16 "$work/floor.wav" synth 1800 brownnoise vol 0.01
  sox -R -m "$work/quiet-speech.wav" "$work/floor.wav" "$work/quiet.wav"
  sox -R "$work/loud.wav" "$work/quiet.wav" -t raw -e signed -b 16 - |
    lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -m m -b 64 - "$book.tmp"
  mv "$book.tmp" "$book"
fi

# The 12-hour book: the hour's frames twelve times, as they are, with no
# Info frame (the first copy's would claim one hour) and no tag.
book12="$build/preview-book-12h.mp3"
if [ ! -s "$book12" ]; then
  echo "Making $book12 (once) ..." >&2
  list="$(mktemp)"
  for _ in $(seq 12); do printf "file '%s'\n" "$book"; done > "$list"
  ffmpeg -v error -y -f concat -safe 0 -i "$list" -map 0:a -c copy -map_metadata -1 \
    -write_xing 0 -id3v2_version 0 -f mp3 "$book12.tmp"
  rm -f "$list"
  mv "$book12.tmp" "$book12"
fi

# The chapter books: the hour cut into six chapters of 7 to 11 minutes, a
# 4-second break of silence before each but the first, one chapter frame
# a little before each chapter's first word.
python=python3
"$python" -c 'import mutagen' 2> /dev/null || python=/usr/bin/python3
starts=(0 460 970 1650 2285 2960)
chapters_en="$build/preview-book-chapters-en.mp3"
chapters_de="$build/preview-book-chapters-de.mp3"
if [ ! -s "$chapters_en" ] || [ ! -s "$chapters_de" ]; then
  echo "Making the chapter books (once) ..." >&2
  cwork="$(mktemp -d)"
  trap 'rm -rf "${work:-}" "$cwork"' EXIT
  ffmpeg -v error -y -i "$book" -ac 1 -ar 44100 "$cwork/hour.wav"
  parts=()
  for i in "${!starts[@]}"; do
    from=${starts[$i]}
    if [ $((i + 1)) -lt ${#starts[@]} ]; then to="=${starts[$((i + 1))]}"; else to=""; fi
    if [ "$i" -eq 0 ]; then pad=""; else pad="pad 4 0"; fi
    # shellcheck disable=SC2086
    sox "$cwork/hour.wav" "$cwork/part$i.wav" trim "$from" $to $pad
    parts+=("$cwork/part$i.wav")
  done
  sox "${parts[@]}" -t raw -e signed -b 16 - |
    lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -m m -b 64 - "$cwork/chapters.mp3"
  # Mark i sits 0.5 s before chapter i's speech: i breaks of 4 s before it.
  marks=""
  for i in "${!starts[@]}"; do
    if [ "$i" -eq 0 ]; then marks="0"; else marks="$marks $(( (starts[i] + 4 * i) * 1000 - 500 ))"; fi
  done
  "$python" - "$cwork/chapters.mp3" "$chapters_en" "$chapters_de" $marks <<'PY'
import shutil
import sys
from mutagen.id3 import CHAP, CTOC, CTOCFlags, ID3, TALB, TIT2, TPE1

source, english, german = sys.argv[1:4]
marks = [int(m) for m in sys.argv[4:]]
books = {
    english: ("The Lighthouse Keeper", "Ada Winter",
              ["Chapter 1: The Harbour", "Chapter 2: A Letter", "Chapter 3: The Storm",
               "Chapter 4: Night Watch", "Chapter 5: The Wreck", "Chapter 6: Morning"]),
    german: ("Der Leuchtturmwärter", "Ada Winter",
             ["Kapitel 1: Der Hafen", "Kapitel 2: Ein Brief", "Kapitel 3: Der Sturm",
              "Kapitel 4: Nachtwache", "Kapitel 5: Das Wrack", "Kapitel 6: Morgen"]),
}
for path, (album, author, titles) in books.items():
    shutil.copyfile(source, path + ".tmp")
    tags = ID3()
    tags.add(TALB(encoding=3, text=album))
    tags.add(TPE1(encoding=3, text=author))
    ids = ["ch%d" % i for i in range(len(marks))]
    tags.add(CTOC(element_id="toc", flags=CTOCFlags.TOP_LEVEL | CTOCFlags.ORDERED, child_element_ids=ids,
                  sub_frames=[]))
    ends = marks[1:] + [marks[-1] + 600000]
    for cid, start, end, title in zip(ids, marks, ends, titles):
        tags.add(CHAP(element_id=cid, start_time=start, end_time=end, sub_frames=[TIT2(encoding=3, text=title)]))
    tags.save(path + ".tmp", v2_version=4, v1=0)
    shutil.move(path + ".tmp", path)
PY
  rm -rf "$cwork"
fi

sample=$(printf '%s:' "$here"/resources/sample/*.mp3)
# shoot FILES SLIDER-POSITION NAME NOISE-INDEX (0 low .. 3 automatic) [LANGUAGE]
shoot() {
  KORVANE_SCREENSHOT_DIR="$out" KORVANE_PREVIEW_BOOK="$1" KORVANE_PREVIEW_TRACK_POSITION="$2" \
    KORVANE_PREVIEW_SHOT="$3" KORVANE_PREVIEW_NOISE="$4" KORVANE_PREVIEW_LANG="${5:-en}" xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$test" --gtest_filter=PreviewGuiTest.Screenshots > /dev/null 2>&1
}
# Slider positions: 7 is 60 s, 17 is 10 minutes. The long book twice: with
# the automatic level, and with "medium", which finds no pause in its quiet
# half.
shoot "$sample" 7 preview-sample 3
shoot "$book" 17 preview-60min 3
shoot "$book" 17 preview-60min-medium 1
# The long book as an edited plan (a cut moved, one added), the overview
# zoomed 4 times around the selected cut. KORVANE_PREVIEW_EDIT and
# KORVANE_PREVIEW_ZOOM do the same for any book (a German chapter book:
# language de, the Chapters preset chosen before).
KORVANE_PREVIEW_EDIT=1 KORVANE_PREVIEW_ZOOM=4 shoot "$book" 17 preview-60min-edited 3
# The preview as an editor. The 12-hour book with 30-minute tracks, edited
# so, the overview zoomed 12 times (about an hour in view).
KORVANE_PREVIEW_EDIT=1 KORVANE_PREVIEW_ZOOM=12 shoot "$book12" 37 editor-12h 3
# The chapter book under the Chapters preset, chapters over 10 minutes cut
# in pauses too (chapter 3 so leaves a stub of a minute and a half), that
# stub's track renamed. In German, the stub's cut is first dragged to the
# middle of its chapter, the overview zoomed around it.
KORVANE_PREVIEW_PRESET=chapters KORVANE_PREVIEW_SPLIT_LONG=1 \
  KORVANE_PREVIEW_RENAME="4=Chapter 3: The Storm, part 2" shoot "$chapters_en" 17 editor-chapters 3
KORVANE_PREVIEW_PRESET=chapters KORVANE_PREVIEW_SPLIT_LONG=1 KORVANE_PREVIEW_MOVE=4=1320 KORVANE_PREVIEW_ZOOM=3 \
  KORVANE_PREVIEW_RENAME="4=Kapitel 3: Der Sturm, Teil 2" shoot "$chapters_de" 17 editor-de 3 de
ls -l "$out"/editor-*.png
for lang in de es fr pl sv pt; do
  shoot "$sample" 7 "preview-sample-$lang" 3 "$lang"
done
ls -l "$out"/preview-*.png
