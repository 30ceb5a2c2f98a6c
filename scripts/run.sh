#!/usr/bin/env bash
# Installs what is missing, builds Korvane and starts it. Arguments are MP3
# files to open; without any, the program opens the bundled sample book.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DKORVANE_BUILD_TESTS=OFF > /dev/null
cmake --build "$here/build" -j"$(nproc)"

if [ -x "$here/build/src/ui/korvane" ]; then
  if [ $# -eq 0 ] && [ -d "$here/resources/sample" ]; then
    set -- "$here"/resources/sample/*.mp3
  fi
  exec "$here/build/src/ui/korvane" "$@"
fi
# Until the desktop program is built, show what the stream scanner sees.
if [ $# -eq 0 ]; then
  set -- "$here"/tests/data/*.mp3
fi
exec "$here/build/src/cli/korvane-split" --scan "$@"
