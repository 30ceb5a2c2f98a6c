#!/usr/bin/env bash
# The main window at its minimum size and at nearly the display's size
# (minimum-* and large-*), each of its four pages in each of the seven
# languages, as PNG files for a look by eye: the GUI layout test saves them
# while it checks that every page is whole or scrolls. Not part of CI.
# Needs a built test_ui_pages and xvfb-run.
# Usage: scripts/screenshots.sh [build-dir] [output-dir] [languages]
#        (defaults: build-dev, screenshots/minimum, every language;
#        languages as "en:de")
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build-dev}"
out="${2:-$here/screenshots/minimum}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
filter='Languages/MainFrameLayoutTest.*'
if [ -n "${3:-}" ]; then
  filter=""
  IFS=: read -ra languages <<<"$3"
  for language in "${languages[@]}"; do
    filter="${filter:+$filter:}Languages/MainFrameLayoutTest.*/$language"
  done
fi
# GTK's overlay scroll bars show only under the pointer: classic ones here,
# so that the pictures show where a page scrolls.
GTK_OVERLAY_SCROLLING=0 KORVANE_SCREENSHOT_DIR="$out" xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/tests/ui/pages/test_ui_pages" --gtest_filter="$filter"
echo "Screenshots in $out"
