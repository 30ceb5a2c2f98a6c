#!/usr/bin/env bash
# Renews the README's pictures from a built tree: docs/screenshot.png (the
# main window on its split options page, English, at nearly the display's
# size, with a tagged book listed) and docs/preview.png (the preview of a
# 60-minute book that turns quiet halfway, automatic level, 10-minute
# tracks) and the preview as an editor: docs/editor-12h.png (a 12-hour book
# zoomed in, one cut moved and one added by hand), docs/editor-chapters.png
# (a book with chapter marks under the Chapters preset, a track renamed) and
# docs/editor-de.png (that book in German, a cut moved by hand). They come
# from the GUI tests that take them for a look by eye
# (scripts/screenshots.sh, tests/ui/preview/take-preview-screenshots.sh), so
# the pictures show the program as built. Not part of CI.
# Usage: scripts/readme-pictures.sh [build-dir]   (default: build)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$here/scripts/screenshots.sh" "$build" "$work/pages" en > /dev/null
"$here/tests/ui/preview/take-preview-screenshots.sh" "$build" > /dev/null

cp "$work/pages/large-en-2-split.png" "$here/docs/screenshot.png"
cp "$here/screenshots/preview-60min.png" "$here/docs/preview.png"
for name in editor-12h editor-chapters editor-de; do
  cp "$here/screenshots/$name.png" "$here/docs/$name.png"
done
echo "Renewed docs/screenshot.png, docs/preview.png and docs/editor-*.png"
