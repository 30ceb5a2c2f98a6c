#!/usr/bin/env bash
# bench/library-parallel.sh [FILE] [-r ROUNDS] [-b BOOKS]
#
# Times `korvane-split --library` on BOOKS (default 4) hour-long books, with
# -j 1 and with -j 2, alternating the runs ROUNDS times (default 2), in the
# same run as the reference `mpg123 -q -t -4 -m FILE` (one book decoded at a
# quarter of the rate, mono, no output), and prints the best wall time of
# each, the ratio -j 2 / -j 1 (target on 2 idle cores: <= 0.6), the peak
# memory of each (GNU time's maximum resident set size: it grows with the
# jobs, not with the books) and the machine's load average before and after,
# since a shared machine slows the parallel run most.
#
# Each book is one folder holding FILE (a hard link, else a copy); the
# default preset is used (audiobook: pauses sought, noise level auto),
# 10-minute tracks. Without FILE it uses, and first makes if missing, the
# 60-minute speech-like file of split-throughput.sh in the build directory.
#
# korvane-split is taken from $KORVANE_SPLIT, else built in build-bench
# (release, without GUI and tests).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-bench"
rounds=2
books=4
file=""
while [ $# -gt 0 ]; do
  case "$1" in
    -r) rounds="$2"; shift 2 ;;
    -b) books="$2"; shift 2 ;;
    -h|--help) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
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

work="$(mktemp -d "${TMPDIR:-/tmp}/library-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT
for ((i = 1; i <= books; ++i)); do
  mkdir -p "$work/library/Author $i/Book $i"
  ln "$file" "$work/library/Author $i/Book $i/book.mp3" 2> /dev/null || cp "$file" "$work/library/Author $i/Book $i/book.mp3"
done

# One timed run: "wall user sys maxrss_kib" into $work/time.
timed() {
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" > /dev/null
}

library() {  # jobs
  rm -rf "$work/out"
  timed "$exe" -q --library "$work/library" -o "$work/out" --track-length 600 -j "$1"
}

less() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(b == "" || a < b) }'; }
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
best_mpg123="" best_1="" best_2="" rss_1="" rss_2=""
for ((round = 1; round <= rounds; ++round)); do
  timed mpg123 -q -t -4 -m "$file"
  t=$(cut -d' ' -f1 "$work/time"); less "$t" "$best_mpg123" && best_mpg123=$t
  for jobs in 1 2; do
    library "$jobs"
    read -r t _ _ rss < "$work/time"
    if [ "$jobs" = 1 ]; then
      less "$t" "$best_1" && best_1=$t
      rss_1=$rss
    else
      less "$t" "$best_2" && best_2=$t
      rss_2=$rss
    fi
  done
  tracks=$(find "$work/out" -name '*.mp3' | wc -l)
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo "Library: $books books of $(basename "$file") ($(($(stat -c %s "$file") / 1048576)) MiB each), $tracks tracks"
echo "Cores: $(nproc); load average before: $load_before, after: $load_after"
printf "%-40s %8s s\n" "mpg123 -q -t -4 -m (one book)" "$best_mpg123"
printf "%-40s %8s s  peak memory %d MiB\n" "korvane-split --library -j 1" "$best_1" $((rss_1 / 1024))
printf "%-40s %8s s  peak memory %d MiB\n" "korvane-split --library -j 2" "$best_2" $((rss_2 / 1024))
printf "Ratio -j 2 / -j 1: %s (target <= 0.6 on 2 idle cores)\n" \
  "$(awk -v a="$best_2" -v b="$best_1" 'BEGIN { printf "%.3f", a / b }')"
echo "(best of $rounds rounds, wall clock)"
