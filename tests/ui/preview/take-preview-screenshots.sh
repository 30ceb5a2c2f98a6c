#!/usr/bin/env bash
# Pictures of the preview window for a look by eye, into screenshots/
# (not committed): the sample book (resources/sample) with 1-minute tracks,
# and a 60-minute book with 10-minute tracks whose second half is 12 dB
# quieter over a louder noise floor, so that the automatic threshold has to
# follow it. The book is made once (tests/data/gen-speech.py, sox, lame) into
# the build directory.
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
for lang in de es fr pl sv pt; do
  shoot "$sample" 7 "preview-sample-$lang" 3 "$lang"
done
ls -l "$out"/preview-*.png
