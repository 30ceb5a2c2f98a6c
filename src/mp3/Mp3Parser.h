#pragma once

#include <cstdint>
#include <istream>

#include "mp3/MpegAudioHeader.h"
#include "mp3/StreamReader.h"

// What ReadFrame found. The decoder maps these onto its own codes.
enum EReadFrameResult {
    EFrame = 1,         // one MPEG audio frame
    EVbrInfoFrame = 2,  // the stream's first frame, carrying a Xing, Info or VBRI header
    EId3v1Tag = 3,      // 128 bytes
    EId3v2Tag = 4,      // the whole tag, header included
    EEndOfFile = 5,     // a message, not a failure: the stream holds no further item
    EReadError = 6,
    EInvalidFrame = 7,  // a frame header whose frame is not followed by a frame or tag
    ENoSync = 8,        // no usable item starts at this byte; the next call moves one byte on
};

// One item of the stream. `data` points into the parser's read buffer and is
// valid until the next ReadFrame call or the parser's destruction; nothing is
// copied.
struct TMp3Item {
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    // The parser's decoded header for a frame or the VBR information frame;
    // null for tags and failures.
    const TMpegAudioHeader* header = nullptr;
};

// Reads one MP3 source file as a sequence of items: audio frames, the VBR
// information frame that may open the stream, ID3v2 and ID3v1 tags. A frame is
// accepted only when a frame or tag follows it (or the stream ends). Garbage
// costs one ENoSync per byte; the caller's retry loop decides how much it
// tolerates. Calls are strictly sequential, from one thread.
class CMp3Parser {
public:
    // The stream must be opened in binary mode and outlive the parser.
    explicit CMp3Parser(std::istream& input);
    virtual ~CMp3Parser();

    CMp3Parser(const CMp3Parser&) = delete;
    CMp3Parser& operator=(const CMp3Parser&) = delete;

    // Consumes the item returned last and returns the next one (never 0).
    int ReadFrame(TMp3Item& item);

private:
    // Logs a reader failure and turns it into EEndOfFile or EReadError.
    int MapReaderResult(int result);

    StreamReader reader;
    // Bytes the next call consumes first: the size of the item returned last,
    // or where the search resumes after a rejected frame.
    std::uint32_t skip = 0;
    TMpegAudioHeader header;
    // Frame syncs met so far, rejected candidates included: only the first
    // may be the VBR information frame.
    std::uint32_t syncCount = 0;
};

// Each reads only the bytes it names.
// 0xFF followed by a byte of 0xE0 or more: the eleven sync bits.
bool IsFrameSync(const std::uint8_t* bytes);
// "TAG" (3 bytes).
bool IsId3v1Tag(const std::uint8_t* bytes);
// "ID3" (3 bytes).
bool IsId3v2Tag(const std::uint8_t* bytes);

// Whether the frame of `size` bytes at `frame` (header included) carries a
// Xing/Info header behind its Layer III side information, or a VBRI header at
// byte 36; the fields found are logged. Only bytes inside the frame are read.
bool IsXingFrame(const std::uint8_t* frame, std::uint32_t size);
bool IsVBRIFrame(const std::uint8_t* frame, std::uint32_t size);
bool IsVbrInfoFrame(const std::uint8_t* frame, std::uint32_t size);
