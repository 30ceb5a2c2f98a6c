#!/usr/bin/env bash
# Makes the MP3 test files in this directory from synthetic signals.
# Needs sox, lame, ffmpeg and python3. The output is deterministic: sox runs
# repeatable (-R, fixed seeds) without dither (-D), the speech-like signal
# comes from a seeded generator, ffmpeg runs bit-exact. Re-running gives the
# same bytes with the same tool versions (SoX 14.4.2, LAME 3.100, FFmpeg 5.1
# on Debian 12). README.md lists the files and where their tones and pauses
# lie.
#
# Usage: tests/data/make-fixtures.sh [OUTDIR]   (default: this directory)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here}"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

SOX=(sox -R -D -V1)

# tones RATE CHANNELS CYCLES OUT.wav: CYCLES x (1.0 s digital silence, then
# 2.0 s of a 1 kHz sine at half full scale), sample-exact.
tones() {
  local rate="$1" ch="$2" cycles="$3" wav="$4"
  "${SOX[@]}" -n -r "$rate" -c "$ch" -b 16 "$tmp/sil.wav" trim 0 1.0
  "${SOX[@]}" -n -r "$rate" -c "$ch" -b 16 "$tmp/tone.wav" synth 2.0 sine 1000 vol 0.5
  local parts=()
  for ((i = 0; i < cycles; i++)); do parts+=("$tmp/sil.wav" "$tmp/tone.wav"); done
  "${SOX[@]}" "${parts[@]}" "$wav"
}

LAME=(lame --quiet --noreplaygain)
TAGS=(--tt "Tone bursts" --ta "Korvane tests" --tl "Fixtures" --ty 2024 --tn 1 --tg Speech)

# Tone bursts at 44.1 kHz stereo: 10 cycles, 30 s.
tones 44100 2 10 "$tmp/t44s.wav"
# CBR 128 kbit/s with an ID3v2 tag at the start and an ID3v1 tag at the end;
# no Info frame (-t), so the first item after the tag is an audio frame.
"${LAME[@]}" -t -b 128 -m j "${TAGS[@]}" --add-id3v2 "$tmp/t44s.wav" "$out/tone-cbr.mp3"
# VBR with a Xing frame, no tags.
"${LAME[@]}" -V 4 -m j "$tmp/t44s.wav" "$out/tone-vbr.mp3"
# CBR with an Info frame after an ID3v2 tag (no ID3v1 tag).
"${LAME[@]}" -b 128 -m j "${TAGS[@]}" --id3v2-only "$tmp/t44s.wav" "$out/tone-info.mp3"

# Other rates and versions: 2 cycles, 6 s each, no tags, no Info frame.
tones 32000 2 2 "$tmp/t32s.wav"
"${LAME[@]}" -t -b 64 -m j --resample 32 "$tmp/t32s.wav" "$out/tone-32k.mp3"
tones 48000 2 2 "$tmp/t48s.wav"
"${LAME[@]}" -t -b 128 -m s --resample 48 "$tmp/t48s.wav" "$out/tone-48k.mp3"
tones 22050 1 2 "$tmp/t22m.wav"
"${LAME[@]}" -t -b 32 -m m --resample 22.05 "$tmp/t22m.wav" "$out/tone-22k.mp3"
tones 8000 1 2 "$tmp/t8m.wav"
"${LAME[@]}" -t -b 16 -m m --resample 8 "$tmp/t8m.wav" "$out/tone-8k.mp3"
# CRC-protected frames (a 16-bit CRC after every header).
tones 44100 2 2 "$tmp/t44s2.wav"
"${LAME[@]}" -t -p -b 128 -m j "$tmp/t44s2.wav" "$out/tone-crc.mp3"
# The tone in the left channel only, silence in the right: a decoder that
# mixes to mono halves its amplitude, one that takes a single channel does not.
tones 44100 1 1 "$tmp/t44m1.wav"
"${SOX[@]}" -n -r 44100 -c 1 -b 16 "$tmp/sil3.wav" trim 0 3.0
"${SOX[@]}" -M "$tmp/t44m1.wav" "$tmp/sil3.wav" "$tmp/t44left.wav"
"${LAME[@]}" -t -b 128 -m s "$tmp/t44left.wav" "$out/tone-left.mp3"
# Layer II, raw frames (the mp2 muxer writes no tag), named .mp3 on purpose.
ffmpeg -nostdin -loglevel error -y -bitexact -i "$tmp/t44s2.wav" \
  -c:a mp2 -b:a 128k -flags +bitexact -fflags +bitexact -f mp2 "$out/tone-mp2.mp3"

# A speech-like book in three parts: 60 s each, 64 kbit/s mono 44.1 kHz,
# each with an ID3v2 and an ID3v1 tag. speech-pauses.txt lists the pauses
# between sentences (1.0-2.0 s) per file.
: > "$out/speech-pauses.txt"
for n in 1 2 3; do
  python3 "$here/gen-speech.py" "$n" 60 44100 "$tmp/speech$n.wav" "$tmp/pauses$n.txt"
  "${LAME[@]}" -t -b 64 -m m --resample 44.1 --tt "Part $n" --ta "Korvane tests" \
    --tl "Speech book" --tn "$n" --add-id3v2 "$tmp/speech$n.wav" "$out/speech$n.mp3"
  sed "s/^/speech$n.mp3 /" "$tmp/pauses$n.txt" >> "$out/speech-pauses.txt"
done
