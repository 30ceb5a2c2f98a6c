#!/usr/bin/env bash
# Screenshots of the desktop program for a look by eye: the splash, the main
# window on each of its four pages, the about box and the help window, in
# English and German, into screenshots/<language>/ (not committed).
# Needs Xvfb, xdotool and ImageMagick's import.
# Usage: take-screenshots.sh [build-dir]   (default: build)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
korvane="${1:-$here/build}/src/ui/korvane"
out="$here/screenshots"
data="$here/tests/data"

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1

# Grabs the window named $1 (a regular expression) into $2.
grab() {
  local id
  id=$(xdotool search --sync --onlyvisible --name "$1" | tail -1)
  sleep 0.4
  import -window "$id" "$2"
}

for lang in en de; do
  mkdir -p "$out/$lang"
  config=$(mktemp -d)
  mkdir -p "$config"
  printf '[Options]\nLanguage=%s\n' "$lang" > "$config/Korvane.conf"
  XDG_CONFIG_HOME=$config "$korvane" "$data/speech1.mp3" "$data/speech2.mp3" "$data/speech3.mp3" \
    > "$out/$lang/log.txt" 2>&1 &
  program=$!
  xdotool mousemove 0 0
  # The splash fades in over 0.8 s and closes 1.24 s after it appears:
  # keep the last picture taken while it is up.
  for i in 1 2 3 4 5 6 7 8 9 10 11 12; do
    sleep 0.1
    if xdotool search --onlyvisible --classname korvane 2>/dev/null | head -3 | xargs -r -n1 xdotool getwindowgeometry |
      grep -q 'Geometry: 500x130'; then
      import -window root -crop 500x130+390+447 "$out/$lang/splash.png"
    fi
  done
  sleep 1.5
  frame=$(xdotool search --sync --onlyvisible --name '^Korvane$' | head -1)
  xdotool windowfocus --sync "$frame"
  pages=(files split id3 options)
  for i in 0 1 2 3; do
    [ "$i" -gt 0 ] && xdotool key --window "$frame" ctrl+Next
    sleep 0.5
    import -window "$frame" "$out/$lang/main-${pages[$i]}.png"
  done
  xdotool key --window "$frame" F1
  grab 'Help|Hilfe' "$out/$lang/help.png"
  xdotool key Escape
  sleep 0.5
  # The about tool stands left of the quit tool, whose arrow is the
  # rightmost blue in the toolbar row.
  eval "$(xdotool getwindowgeometry --shell "$frame")"
  quit=$(convert "$out/$lang/main-files.png" -crop "${WIDTH}x50+0+5" +repage txt:- |
    awk -F'[,:() ]+' '/^[0-9]/ { if ($3 < 120 && $5 > 180 && $1 > m) m = $1 } END { print m }')
  xdotool mousemove $((X + quit - 80)) $((Y + 32)) click 1
  xdotool mousemove 0 0
  grab 'About|Über' "$out/$lang/about.png"
  xdotool key Return
  sleep 0.5
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  rm -rf "$config"
done
echo "Screenshots in $out"
