#!/usr/bin/env bash
# Makes the sample book "Sample Book 01.mp3" ... "Sample Book 03.mp3" in this
# directory: sample-book.txt read aloud by espeak-ng, one chapter per file.
# Our own text and recording (CC0); scripts/run.sh opens these files when it
# is given none, so a new user sees a split at once.
#
# Sentences are spoken one by one and joined with pauses of our own choosing,
# so the cuts have clear places to go: 0.7 s between sentences, 2.0 s between
# paragraphs (longer than the 1400 ms the audiobook preset waits for), 3.0 s
# at the start of a chapter (the pause-based preset cuts there, 2500 ms).
# Encoded as MPEG-2 Layer III, 22,050 Hz mono, 32 kbit/s (espeak-ng speaks at
# 22,050 Hz), with ID3v2 and ID3v1 tags: about 1 MB for four minutes.
#
# Needs espeak-ng, sox and lame (scripts/install-deps.sh installs them). The
# output is deterministic for the same tool versions (eSpeak NG 1.51, SoX
# 14.4.2, LAME 3.100 on Debian 12).
#
# Usage: resources/sample/make-sample.sh [OUTDIR]   (default: this directory)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here}"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

SOX=(sox -R -D -V1)
RATE=22050

silence() {  # SECONDS OUT.wav
  "${SOX[@]}" -n -r "$RATE" -c 1 -b 16 "$2" trim 0 "$1"
}
silence 0.7 "$tmp/sentence.wav"
silence 2.0 "$tmp/paragraph.wav"
silence 3.0 "$tmp/chapter.wav"
silence 1.5 "$tmp/end.wav"

chapter=0
parts=()
sentences=0

# Joins the parts of the chapter read so far into its MP3 file.
finish_chapter() {
  [ "$chapter" -gt 0 ] || return 0
  local number title
  number="$(printf '%02d' "$chapter")"
  title="$(sed -n "s/^# //p" "$here/sample-book.txt" | sed -n "${chapter}p")"
  "${SOX[@]}" "${parts[@]}" "$tmp/end.wav" -r "$RATE" -c 1 -b 16 "$tmp/chapter-$number.wav"
  lame --quiet --noreplaygain -b 32 -m m --resample 22.05 \
    --tt "$title" --ta "Korvane" --tl "Korvane Sample Book" --ty 2026 --tn "$chapter/3" --tg Speech \
    --add-id3v2 "$tmp/chapter-$number.wav" "$out/Sample Book $number.mp3"
}

# Blank lines end paragraphs; "# " lines start chapters (the title is the
# chapter's tag, not read aloud).
previous=""
while IFS= read -r line || [ -n "$line" ]; do
  if [[ "$line" == "# "* ]]; then
    finish_chapter
    chapter=$((chapter + 1))
    parts=("$tmp/chapter.wav")
    previous="chapter"
  elif [ -z "$line" ]; then
    previous="paragraph"
  else
    sentences=$((sentences + 1))
    wav="$tmp/s$(printf '%03d' "$sentences").wav"
    espeak-ng -v en-us -s 140 -w "$tmp/raw.wav" -- "$line"
    # espeak-ng pads each utterance with silence; trimmed, the pauses are
    # exactly the ones chosen above.
    "${SOX[@]}" "$tmp/raw.wav" "$wav" silence 1 0.01 0.05% reverse silence 1 0.01 0.05% reverse
    case "$previous" in
      paragraph) parts+=("$tmp/paragraph.wav") ;;
      sentence) parts+=("$tmp/sentence.wav") ;;
    esac
    parts+=("$wav")
    previous="sentence"
  fi
done < "$here/sample-book.txt"
finish_chapter
