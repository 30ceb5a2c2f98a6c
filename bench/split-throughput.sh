#!/usr/bin/env bash
# bench/split-throughput.sh [FILE] [-r ROUNDS] [-m]
#
# Times a whole split of FILE into 10-minute tracks with korvane-split against
# `mpg123 -q -t -4 -m FILE` (decode at a quarter of the rate, mono, no
# output), in the same run, alternating the runs ROUNDS times (default 3),
# and prints each time and the ratios from the best round of each, by wall
# clock and by CPU time (user + system; the machine's other load counts less
# there, and the fsync each track gets waits without using the CPU):
#   - the time preset (no decoding at all),
#   - the audiobook preset (pause detection, fixed noise level "medium"),
#   - the audiobook preset with the automatic noise level,
#   - the reference: the last one with the full analysis (every frame decoded
#     and measured; split_bench --full-analysis), whose tracks must equal the
#     fast analysis's byte for byte (checked, printed).
# Targets on a 60-minute 128 kbit/s file: time preset <= 0.05 (CPU time),
# fixed level <= 0.15, automatic level <= 0.2 x the mpg123 run.
#
# Without FILE it uses, and first makes if missing, a 60-minute 128 kbit/s
# 44.1 kHz joint-stereo speech-like file in the build directory (python3,
# sox and lame; a few minutes once).
#
# With -m it also splits a 10-hour file (ten copies of FILE) into 10-minute
# tracks and into one track of the whole book, and reports the peak memory
# (maximum resident set size, GNU time): it stays below 32 MiB whatever the
# track length (the frames of a track spill to a scratch file).
#
# korvane-split is taken from $KORVANE_SPLIT, else built in build-bench
# (release, without GUI and tests) like split_bench, which is always built
# there.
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

. "$here/bench/common.sh"
bench_require mpg123 /usr/bin/time

exe="${KORVANE_SPLIT:-$build/src/cli/korvane-split}"
reference="$build/bench/split_bench"
targets=(split_bench)
[ -n "${KORVANE_SPLIT:-}" ] || targets+=(korvane-split)
bench_build "${targets[@]}"

[ -n "$file" ] || file="$(bench_speech_file)"

work="$(mktemp -d "${TMPDIR:-/tmp}/split-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT

# One timed run: "wall user sys maxrss_kib" into $work/time.
timed() {
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" > /dev/null
}

split() {  # output folder (under $work/out-), command and options; the source last
  local out="$work/out-$1"
  shift
  rm -rf "$out"
  mkdir "$out"
  timed "$@" -q -o "$out"
}

names=(time fixed auto full)
labels=("korvane-split --preset time" "korvane-split --preset audiobook" "  ... --noise auto"
        "  ... --full-analysis (reference)")
declare -A best cpu tracks
best_mpg123=""
cpu_mpg123=""
less() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(b == "" || a < b) }'; }
cpu_of() { awk '{ printf "%.2f", $2 + $3 }' "$work/time"; }
for ((round = 1; round <= rounds; ++round)); do
  timed mpg123 -q -t -4 -m "$file"
  t=$(cut -d' ' -f1 "$work/time"); less "$t" "$best_mpg123" && best_mpg123=$t
  c=$(cpu_of); less "$c" "$cpu_mpg123" && cpu_mpg123=$c
  for name in "${names[@]}"; do
    case "$name" in
      time) split time "$exe" --preset time --track-length 600 "$file" ;;
      fixed) split fixed "$exe" --preset audiobook --track-length 600 "$file" ;;
      auto) split auto "$exe" --preset audiobook --noise auto --track-length 600 "$file" ;;
      full) split full "$reference" --full-analysis --preset audiobook --noise auto --track-length 600 "$file" ;;
    esac
    t=$(cut -d' ' -f1 "$work/time"); less "$t" "${best[$name]:-}" && best[$name]=$t
    c=$(cpu_of); less "$c" "${cpu[$name]:-}" && cpu[$name]=$c
    tracks[$name]=$(ls "$work/out-$name" | wc -l)
  done
done

size=$(stat -c %s "$file")
echo "File: $file ($((size / 1048576)) MiB)"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }'; }
printf "%-38s %7s s wall %15s %6s s CPU\n" "mpg123 -q -t -4 -m" "$best_mpg123" "" "$cpu_mpg123"
for i in "${!names[@]}"; do
  name=${names[$i]}
  printf "%-38s %7s s wall, ratio %s  %6s s CPU, ratio %s  (%s tracks)\n" "${labels[$i]}" "${best[$name]}" \
    "$(ratio "${best[$name]}" "$best_mpg123")" "${cpu[$name]}" "$(ratio "${cpu[$name]}" "$cpu_mpg123")" \
    "${tracks[$name]}"
done
if diff -r -q "$work/out-auto" "$work/out-full" > /dev/null; then
  echo "Tracks of the fast and the full analysis: identical"
else
  echo "Tracks of the fast and the full analysis: DIFFERENT" >&2
  diff -r -q "$work/out-auto" "$work/out-full" >&2 || true
fi
echo "(best of $rounds rounds each, wall clock and CPU time apart; 10-minute tracks)"

if [ "$memory" = 1 ]; then
  long="$work/ten-hours.mp3"
  for _ in 1 2 3 4 5 6 7 8 9 10; do cat "$file"; done > "$long"
  # One track of the whole book: the track length is above the book's.
  for run in "time 600" "audiobook 600" "time 86400" "audiobook 86400"; do
    read -r preset length <<< "$run"
    options=(--preset "$preset" --track-length "$length")
    [ "$preset" = time ] || options+=(--noise auto)
    split long "$exe" "${options[@]}" "$long"
    read -r wall _ _ rss < "$work/time"
    largest=$(ls -S "$work/out-long" | head -1)
    printf "10-hour file, %-9s %5s s tracks: %3s tracks in %6s s, peak memory %d MiB (largest track %d MiB)\n" \
      "$preset" "$length" "$(ls "$work/out-long" | wc -l)" "$wall" $((rss / 1024)) \
      $(($(stat -c %s "$work/out-long/$largest") / 1048576))
  done
fi
