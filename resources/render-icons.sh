#!/usr/bin/env bash
# Renders the application icon for the desktop's hicolor theme from its SVG
# masters: icons/hicolor/<n>x<n>/apps/korvane.png. A size with a picture
# drawn for it (art/application_16.svg) uses that, the others the master
# art/application.svg. Run after changing the icon and commit the PNGs; the
# build only installs them. Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"

for size in 16 24 32 48 64 128 256; do
  source="art/application.svg"
  if [ -f "art/application_${size}.svg" ]; then
    source="art/application_${size}.svg"
  fi
  target="icons/hicolor/${size}x${size}/apps/korvane.png"
  mkdir -p "$(dirname "$target")"
  rsvg-convert --width "$size" --height "$size" "$source" --output "$target"
  echo "$target from $source"
done
