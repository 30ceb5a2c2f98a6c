#!/usr/bin/env bash
# bench/loudness-throughput.sh [FILE] [-r ROUNDS]
#
# Times the loudness options of korvane-split against `mpg123 -q -t FILE`
# (a full-rate decode, no output), in the same run, alternating the runs
# ROUNDS times (default 3), and prints the best CPU time (user + system: the
# machine's other load counts less than in the wall clock) of each and its
# ratio to the mpg123 run:
#   - a plain split by time (no option of these: no measure, no transform),
#   - the same with --gain 3 (the side-information edit of every frame),
#   - the same with --even-loudness (each file measured first),
#   - the audiobook preset (pause detection, automatic level), plain and
#     with --even-loudness,
#   - --replaygain on the time split (every track measured as written), with
#     10-minute tracks (each decoded whole), 30-minute tracks and one
#     60-minute track (longer than 15 minutes: measured on windows).
# Target on a 60-minute 128 kbit/s book: --even-loudness <= 0.6 x mpg123;
# the plain split must not change (it does no extra work).
#
# Without FILE it uses, and first makes if missing, the 60-minute 128 kbit/s
# 44.1 kHz joint-stereo speech-like file of split-throughput.sh in the
# build directory. korvane-split is taken from $KORVANE_SPLIT, else built
# in build-bench (release, without GUI and tests).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-bench"
rounds=3
file=""
while [ $# -gt 0 ]; do
  case "$1" in
    -r) rounds="$2"; shift 2 ;;
    -h|--help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) file="$1"; shift ;;
  esac
done

. "$here/bench/common.sh"
bench_require mpg123 /usr/bin/time

exe="${KORVANE_SPLIT:-$build/src/cli/korvane-split}"
if [ -z "${KORVANE_SPLIT:-}" ]; then
  bench_build korvane-split
fi

[ -n "$file" ] || file="$(bench_speech_file)"

work="$(mktemp -d "${TMPDIR:-/tmp}/loudness-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT

timed() {
  /usr/bin/time -f "%U %S" -o "$work/time" "$@" > /dev/null
}
cpu() { awk '{ printf "%.2f", $1 + $2 }' "$work/time"; }

split() {  # name, then options; the source last
  local out="$work/out-$1"
  shift
  rm -rf "$out"
  mkdir "$out"
  timed "$exe" -q -o "$out" "$@"
}

names=(plain gain even pauses pauses-even replaygain replaygain-30 replaygain-60)
labels=("--preset time" "--preset time --gain 3" "--preset time --even-loudness" "--preset audiobook"
        "--preset audiobook --even-loudness" "--preset time --replaygain" "--preset time --replaygain"
        "--preset time --replaygain")
lengths=(600 600 600 600 600 600 1800 3600)
declare -A best
best_mpg123=""
less() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(b == "" || a < b) }'; }
for ((round = 1; round <= rounds; ++round)); do
  timed mpg123 -q -t "$file"
  t=$(cpu); less "$t" "$best_mpg123" && best_mpg123=$t
  for i in "${!names[@]}"; do
    read -r -a options <<< "${labels[$i]}"
    split "${names[$i]}" "${options[@]}" --track-length "${lengths[$i]}" "$file"
    t=$(cpu); less "$t" "${best[${names[$i]}]:-}" && best[${names[$i]}]=$t
  done
done

size=$(stat -c %s "$file")
echo "File: $file ($((size / 1048576)) MiB)"
printf "%-64s %7s s\n" "mpg123 -q -t (full-rate decode)" "$best_mpg123"
for i in "${!names[@]}"; do
  name=${names[$i]}
  printf "%-64s %7s s  ratio %s\n" "korvane-split ${labels[$i]} --track-length ${lengths[$i]}" "${best[$name]}" \
    "$(awk -v a="${best[$name]}" -v b="$best_mpg123" 'BEGIN { printf "%.3f", a / b }')"
done
echo "(best of $rounds rounds, CPU time)"
