#!/usr/bin/env bash
# bench/split-throughput.sh [FILE] [-r ROUNDS] [-m]
#
# Times a whole split of FILE into 10-minute tracks with korvane-split (the
# time preset, and the audiobook preset with pause detection) against
# `mpg123 -q -t -4 -m FILE` (decode at a quarter of the rate, mono, no
# output), in the same run, alternating the three ROUNDS times (default 3),
# and prints each time and the ratios from the best round of each.
# Target: each split at most 1.0 x the mpg123 run on a 60-minute 128 kbit/s
# file (copying the frames costs a few percent of the decode).
#
# Without FILE it uses, and first makes if missing, a 60-minute 128 kbit/s
# 44.1 kHz joint-stereo speech-like file in the build directory (python3,
# sox and lame; a few minutes once).
#
# With -m it also splits a 10-hour file (ten copies of FILE) into 10-minute
# tracks and reports the peak memory (maximum resident set size, GNU time):
# it should stay near the size of one track plus a constant.
#
# korvane-split is taken from $KORVANE_SPLIT, else built in build-bench
# (release, without GUI and tests).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-bench"
rounds=3
memory=0
file=""
while [ $# -gt 0 ]; do
  case "$1" in
    -r) rounds="$2"; shift 2 ;;
    -m) memory=1; shift ;;
    -h|--help) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) file="$1"; shift ;;
  esac
done

for tool in mpg123 /usr/bin/time; do
  command -v "$tool" > /dev/null || { echo "$tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

exe="${KORVANE_SPLIT:-}"
if [ -z "$exe" ]; then
  exe="$build/src/cli/korvane-split"
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVANE_BUILD_GUI=OFF -DKORVANE_BUILD_TESTS=OFF > /dev/null
  cmake --build "$build" -j2 --target korvane-split > /dev/null
fi
mkdir -p "$build"

if [ -z "$file" ]; then
  file="$build/bench-speech-60min.mp3"
  if [ ! -s "$file" ]; then
    echo "Making $file (once) ..." >&2
    gen="$here/tests/data/gen-speech.py"
    python3 "$gen" 7 120 44100 "$build/bench-left.wav" /dev/null
    python3 "$gen" 8 120 44100 "$build/bench-right.wav" /dev/null
    sox -R -D -M "$build/bench-left.wav" "$build/bench-right.wav" -t raw -e signed -b 16 - repeat 29 |
      lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -m j -b 128 - "$file.tmp"
    mv "$file.tmp" "$file"
    rm -f "$build/bench-left.wav" "$build/bench-right.wav"
  fi
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/split-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT

# One timed run: "wall user sys maxrss_kib" into $work/time.
timed() {
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" > /dev/null
}

split_once() {  # preset, source
  rm -rf "$work/out"
  mkdir "$work/out"
  timed "$exe" -q -o "$work/out" --preset "$1" --track-length 600 "$2"
}

best_mpg123=""; best_time=""; best_book=""; tracks_time=0; tracks_book=0
less() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(b == "" || a < b) }'; }
for ((round = 1; round <= rounds; ++round)); do
  timed mpg123 -q -t -4 -m "$file"
  t=$(cut -d' ' -f1 "$work/time"); less "$t" "$best_mpg123" && best_mpg123=$t

  split_once time "$file"
  t=$(cut -d' ' -f1 "$work/time"); less "$t" "$best_time" && best_time=$t
  tracks_time=$(ls "$work/out" | wc -l)

  split_once audiobook "$file"
  t=$(cut -d' ' -f1 "$work/time"); less "$t" "$best_book" && best_book=$t
  tracks_book=$(ls "$work/out" | wc -l)
done

size=$(stat -c %s "$file")
echo "File: $file ($((size / 1048576)) MiB)"
printf "%-38s %7s s\n" "mpg123 -q -t -4 -m" "$best_mpg123"
printf "%-38s %7s s  ratio %s  (%s tracks)\n" "korvane-split --preset time" "$best_time" \
  "$(awk -v a="$best_time" -v b="$best_mpg123" 'BEGIN { printf "%.2f", a / b }')" "$tracks_time"
printf "%-38s %7s s  ratio %s  (%s tracks)\n" "korvane-split --preset audiobook" "$best_book" \
  "$(awk -v a="$best_book" -v b="$best_mpg123" 'BEGIN { printf "%.2f", a / b }')" "$tracks_book"
echo "(best of $rounds rounds, wall clock; 10-minute tracks; target ratio <= 1.0)"

if [ "$memory" = 1 ]; then
  long="$work/ten-hours.mp3"
  for _ in 1 2 3 4 5 6 7 8 9 10; do cat "$file"; done > "$long"
  for preset in time audiobook; do
    split_once "$preset" "$long"
    read -r wall _ _ rss < "$work/time"
    largest=$(ls -S "$work/out" | head -1)
    printf "10-hour file, %-9s: %s tracks in %s s, peak memory %d MiB (largest track %d MiB)\n" "$preset" \
      "$(ls "$work/out" | wc -l)" "$wall" $((rss / 1024)) $(($(stat -c %s "$work/out/$largest") / 1048576))
  done
fi
