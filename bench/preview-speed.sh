#!/usr/bin/env bash
# bench/preview-speed.sh [FILE] [-r ROUNDS] [-n COPIES]
#
# The preview's planning speed on a long book: FILE (default: the 60-minute
# bench file of split-throughput.sh) repeated COPIES times (default 12, a
# 12-hour book, made once per run), planned with the audiobook preset, the
# automatic noise level and 10-minute tracks, and timed in the same run,
# alternating ROUNDS times (default 3), best round of each, wall clock and
# CPU time (user + system):
#   - mpg123 -q -t -4 -m (every frame decoded at a quarter of the rate, mono),
#   - korvane-split --dry-run (the split's plan),
#   - preview_bench --once sparse: what the preview waits for before it
#     shows the plan,
#   - preview_bench --once levels: the same and the plot's levels read after
#     it (the plot complete),
#   - preview_bench --once full: the plan decoding every frame for the plot
#     (the preview before it planned sparsely).
# The target: the sparse plan no slower than the dry run.
#
# korvane-split and preview_bench come from $KORVANE_SPLIT and
# $PREVIEW_BENCH, else from build-bench (release, built here).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-bench"
rounds=3
copies=12
file=""
while [ $# -gt 0 ]; do
  case "$1" in
    -r) rounds="$2"; shift 2 ;;
    -n) copies="$2"; shift 2 ;;
    -h|--help) sed -n '2,23p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) file="$1"; shift ;;
  esac
done
. "$here/bench/common.sh"
bench_require mpg123 /usr/bin/time

exe="${KORVANE_SPLIT:-$build/src/cli/korvane-split}"
bench="${PREVIEW_BENCH:-$build/bench/preview_bench}"
if [ -z "${KORVANE_SPLIT:-}" ] || [ -z "${PREVIEW_BENCH:-}" ]; then
  bench_build korvane-split preview_bench
fi
[ -n "$file" ] || file="$(bench_speech_file)"

work="$(mktemp -d "${TMPDIR:-/tmp}/preview-speed-XXXXXX")"
trap 'rm -rf "$work"' EXIT
book="$work/book.mp3"
for _ in $(seq "$copies"); do cat "$file"; done > "$book"

timed() {  # "wall user sys" into $work/time; the command's output into $work/out
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" > "$work/out"
}
less() { [ -z "$2" ] || awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

names=(mpg123 dryrun sparse levels full)
labels=("mpg123 -q -t -4 -m (reference)" "korvane-split --dry-run" "preview plan shown (sparse)"
        "  ... and the plot's levels read" "preview plan, every frame decoded")
declare -A wall cpu note
for round in $(seq "$rounds"); do
  for name in "${names[@]}"; do
    case "$name" in
      mpg123) timed mpg123 -q -t -4 -m "$book" ;;
      dryrun) timed "$exe" --dry-run -q --preset audiobook --noise auto --track-length 600 -o "$work" "$book" ;;
      *) timed "$bench" --once "$name" "$book"; note[$name]="$(cat "$work/out")" ;;
    esac
    read -r w u s < "$work/time"
    c=$(awk -v u="$u" -v s="$s" 'BEGIN { printf "%.2f", u + s }')
    less "$w" "${wall[$name]:-}" && wall[$name]=$w
    less "$c" "${cpu[$name]:-}" && cpu[$name]=$c
  done
done


echo "Book: $copies copies of $(basename "$file"), best of $rounds rounds"
for i in "${!names[@]}"; do
  name="${names[$i]}"
  printf "%-38s %7s s wall %7s s CPU  CPU/dry run %5s  %s\n" "${labels[$i]}" "${wall[$name]}" "${cpu[$name]}" \
    "$(awk -v a="${cpu[$name]}" -v b="${cpu[dryrun]}" 'BEGIN { printf "%.2f", a / b }')" "${note[$name]:-}"
done
