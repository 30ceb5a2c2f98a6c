#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# optimised build and a debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer. GUI tests run under a private Xvfb display.
# Under CI (CI=true) warnings are errors.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"

werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
jobs="$(nproc)"
# ccache keys on paths relative to the checkout, so a fresh clone elsewhere
# reuses what an earlier build of the same sources compiled.
export CCACHE_BASEDIR="$here"

run_suite() {
  local dir="$1"; shift
  cmake -S "$here" -B "$dir" -DKORVANE_WERROR="$werror" "$@" > /dev/null
  cmake --build "$dir" -j"$jobs"
  # One display for the whole run; the GUI tests find it through DISPLAY.
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600
}

echo "== Release build =="
run_suite "$here/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_BUILD_BENCH=ON

echo "== Debug build with sanitizers =="
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$here/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$here/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON

if [ -x "$here/tests/fuzz/run-fuzz.sh" ]; then
  echo "== Short fuzz run =="
  "$here/tests/fuzz/run-fuzz.sh" 60
fi
