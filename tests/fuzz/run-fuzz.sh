#!/usr/bin/env bash
# Builds every libFuzzer target (tests/fuzz/fuzz_*.cpp) with clang in
# build-fuzz and runs each for SECONDS (default 60). The corpora live in
# tests/fuzz/corpus-<target>/ (not committed); an empty one is seeded with the
# first and last 4 KiB of each MP3 file in tests/data. Crash inputs land in
# build-fuzz/artifacts/. Exits non-zero if any target found a fault.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
seconds="${1:-60}"
build="$here/build-fuzz"

targets=()
for source in "$here"/tests/fuzz/fuzz_*.cpp; do
  targets+=("$(basename "$source" .cpp)")
done

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKORVANE_FUZZ=ON -DKORVANE_BUILD_GUI=OFF -DKORVANE_BUILD_TESTS=OFF > /dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

mkdir -p "$build/artifacts"
failed=0
for target in "${targets[@]}"; do
  corpus="$here/tests/fuzz/corpus-$target"
  mkdir -p "$corpus"
  if [ -z "$(ls -A "$corpus")" ]; then
    for mp3 in "$here"/tests/data/*.mp3; do
      [ -e "$mp3" ] || continue
      name="$(basename "$mp3" .mp3)"
      head -c 4096 "$mp3" > "$corpus/$name-head"
      tail -c 4096 "$mp3" > "$corpus/$name-tail"
    done
  fi
  echo "== $target: $seconds s =="
  if ! "$build/tests/fuzz/$target" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$corpus"; then
    echo "$target found a fault; the input is in $build/artifacts/" >&2
    failed=1
  fi
done
exit "$failed"
