#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <vector>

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
    ESkippedBlock = 9,  // no audio, passed over whole: an APEv2 or Lyrics3 v2 tag, or zero padding
                        // at the end of the stream
};

// One item of the stream. `data` points into the parser's read buffer and is
// valid until the next ReadFrame call or the parser's destruction; nothing is
// copied. An ID3v2 tag or a skipped block is not held in memory: its `data`
// is null and `size` says how long it is.
struct TMp3Item {
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    // The parser's decoded header for a frame or the VBR information frame;
    // null for tags and failures.
    const TMpegAudioHeader* header = nullptr;
};

// Reads one MP3 source file as a sequence of items: audio frames, the VBR
// information frame that may open the stream, ID3v2 and ID3v1 tags, and the
// blocks that tools append behind the audio (APEv2 and Lyrics3 v2 tags, zero
// padding), which are found from the end of a seekable stream before the
// first read. A frame is accepted when a tag or a usable frame header of the
// same version, layer and sample rate follows it (of any format when the
// frame before ended where it starts: two streams joined), when it ends
// where those trailing blocks (or the stream) begin, or when the frame
// before ended where it starts, in the same format, and no header of that
// format starts inside it (the last frame before garbage). So a sync word
// inside garbage needs a consistent frame behind it, and a fake header laid
// over the stream is no frame. A rejected candidate and garbage cost one
// call per byte, so the frame that follows them is found whatever came
// first; how much garbage the caller searches through is its own choice. A seekable stream that ends before the size it had when the
// parser was made (the file shrank while it was read) gives EReadError.
// Calls are strictly sequential, from one thread.
class CMp3Parser {
public:
    // The stream must be opened in binary mode and outlive the parser.
    // `readBlock`: the reader's refill size (see StreamReader); smaller
    // blocks move the buffer more often, which tests use to reach its edges.
    explicit CMp3Parser(std::istream& input, std::size_t readBlock = StreamReader::kRefillSize);
    virtual ~CMp3Parser();

    CMp3Parser(const CMp3Parser&) = delete;
    CMp3Parser& operator=(const CMp3Parser&) = delete;

    // Consumes the item returned last and returns the next one (never 0).
    int ReadFrame(TMp3Item& item);

    // Offset in the stream of the item returned last (its first byte).
    std::uint64_t ItemOffset() const { return offset; }
    // Bytes of the stream consumed once the item returned last is: where the
    // next call starts to look.
    std::uint64_t Position() const { return offset + skip; }

private:
    struct TBlock {
        std::uint64_t begin = 0;
        std::uint64_t end = 0;
        const wchar_t* kind = L"";
        bool padding = false;
    };

    // Logs a reader failure and turns it into EEndOfFile or EReadError.
    int MapReaderResult(int result);
    // Finds the blocks behind the audio from the stream's end; leaves the
    // stream at offset 0.
    void FindTrailingBlocks(std::istream& input);
    const TBlock* BlockAt(std::uint64_t at) const;
    // Whether a frame of `length` bytes at the current offset may be taken
    // although no frame or tag follows it.
    bool EndsWhereKnownDataBegins(std::uint32_t length) const;

    StreamReader reader;
    // Bytes the next call consumes first: the size of the item returned last,
    // or where the search resumes after a rejected frame.
    std::uint32_t skip = 0;
    TMpegAudioHeader header;
    // Frame syncs met so far, rejected candidates included: only the first
    // may be the VBR information frame.
    std::uint32_t syncCount = 0;
    // Offset of the item returned last.
    std::uint64_t offset = 0;
    // The stream's size when the parser was made; kUnknownSize when it
    // cannot seek.
    static constexpr std::uint64_t kUnknownSize = ~std::uint64_t{0};
    std::uint64_t streamSize = kUnknownSize;
    // Where the audio ends: the first trailing tag (ID3v1, APEv2, Lyrics3)
    // or the stream's end. Trailing zero padding may lie before it.
    std::uint64_t audioEnd = kUnknownSize;
    std::vector<TBlock> blocks;
    // Where the last accepted frame ended, and its format: a frame starting
    // there with the same format was announced by it.
    std::uint64_t announcedAt = kUnknownSize;
    std::uint32_t announcerWord = 0;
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
