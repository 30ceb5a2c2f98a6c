#!/usr/bin/env bash
# Installs the Debian 12 packages Korvane needs to build, run and test, and
# only those that are missing. Run as root (or with sudo available).
set -euo pipefail

packages=(
  # build (libmpg123-dev brings libout123 too, the preview's sound output)
  build-essential cmake pkg-config g++
  libwxgtk3.2-dev libgtk-3-dev libmpg123-dev libfmt-dev
  # wx's own translations (stock buttons, the progress dialog's labels) in
  # the interface languages
  wx3.2-i18n
  # libout123's output modules (PulseAudio, ALSA, dummy) for the preview's
  # playback; the end-to-end tests use its mpg123 program as well
  mpg123
  # reading the sources' tags (album, author, cover, chapters); fuzzed upstream
  libtag1-dev
  # chapters found in the speech: English headings recognised by pocketsphinx
  # with its US English model
  libpocketsphinx-dev pocketsphinx-en-us
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  # compiler cache: CI builds the tree twice
  ccache
  xvfb xauth at-spi2-core python3-pyatspi dbus-x11
  # outside clients the end-to-end tests check our output with
  lame sox ffmpeg python3-mutagen appstream desktop-file-utils
  # books of real voices with spoken headings (tests/e2e/chapter_book.py)
  asterisk-core-sounds-en-wav asterisk-core-sounds-fr-wav flite
  # the reference for --gain: its `mp3gain -g` frames must equal ours
  mp3gain
  # bench/split-throughput.sh reads times and peak memory from GNU time (/usr/bin/time)
  time
  # art: resources/render-icons.sh renders the desktop icons from their SVG
  librsvg2-bin
  # manual pages: the install test checks them with groff
  groff-base
  # resources/sample/make-sample.sh reads the sample book aloud
  espeak-ng
  # tests/ui/shell/take-screenshots.sh drives the program's windows by keys
  # and clicks (it takes the pictures with ImageMagick, installed by hand)
  xdotool
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
