# Shared set-up of the bench scripts; sourced, with $here (the source tree)
# and $build (their release build directory) set by the script.

# Stops with a message when a tool the bench runs is missing.
bench_require() {  # tool...
  local tool
  for tool in "$@"; do
    command -v "$tool" > /dev/null || { echo "$tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
  done
}

# Builds targets in $build: release, without the desktop program and tests.
bench_build() {  # target...
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVANE_BUILD_GUI=OFF -DKORVANE_BUILD_TESTS=OFF \
    -DKORVANE_BUILD_BENCH=ON > /dev/null
  cmake --build "$build" -j2 --target "$@" > /dev/null
}

# The 60-minute speech-like book the benches share (128 kbit/s joint
# stereo, 44.1 kHz: two voices of tests/data/gen-speech.py, repeated), made
# once into $build; its path is printed.
bench_speech_file() {
  local file="$build/bench-speech-60min.mp3"
  if [ ! -s "$file" ]; then
    echo "Making $file (once) ..." >&2
    mkdir -p "$build"
    local gen="$here/tests/data/gen-speech.py"
    {
      python3 "$gen" 7 120 44100 "$build/bench-left.wav" /dev/null
      python3 "$gen" 8 120 44100 "$build/bench-right.wav" /dev/null
      sox -R -D -M "$build/bench-left.wav" "$build/bench-right.wav" -t raw -e signed -b 16 - repeat 29 |
        lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -m j -b 128 - "$file.tmp"
    } >&2
    mv "$file.tmp" "$file"
    rm -f "$build/bench-left.wav" "$build/bench-right.wav"
  fi
  echo "$file"
}
