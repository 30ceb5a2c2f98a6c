#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

// Writes the VBR information frame that opens a track cut from a
// variable-bitrate stream, so that players show the right duration and can
// seek: one MPEG audio frame in the format of the track's first frame, silent
// (all-zero side information and main data), carrying a Xing header with the
// frame count, the byte count and a linear 100-entry table of contents.
//
// frameCount and byteCount describe the track's audio frames as they will be
// written (inserted silent frames included, tags not); the byte count written
// adds this frame's own length. headerWord is the track's first frame header,
// big-endian. When that frame is too short for the Xing data the bitrate is
// raised step by step; Layer I and II headers lose their CRC, Layer III ones
// keep it and get it computed. An invalid header, or one that cannot grow
// enough, logs a WARN and writes nothing: the track goes without.
//
// Stream failures are not checked here: the caller checks the stream.
void WriteVBRFRame(std::ostream& out, std::uint32_t frameCount, std::uint32_t byteCount,
                   std::uint32_t headerWord);

// CRC-16 of ISO/IEC 11172-3 2.4.3.1 (polynomial 0x8005, initial value 0xFFFF,
// most significant bit first, no final inversion), continued from `crc`.
std::uint16_t MpegCrc16(const std::uint8_t* data, std::size_t size, std::uint16_t crc = 0xFFFF);
