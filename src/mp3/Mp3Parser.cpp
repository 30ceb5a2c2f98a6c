#include "mp3/Mp3Parser.h"

#include <cstring>

#include "base/Log.h"

namespace {

constexpr std::uint32_t kId3v1Size = 128;
constexpr std::uint32_t kId3v2HeaderSize = 10;
// A frame is accepted when the three bytes behind it start a frame or a tag.
constexpr std::uint32_t kLookAhead = 3;
// The VBRI header sits at a fixed offset, whatever the header (Fraunhofer).
constexpr std::uint32_t kVbriOffset = 36;

std::uint32_t Be32(const std::uint8_t* p)
{
    return ReadHeaderWord(p);
}

std::uint32_t Be16(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} << 8 | p[1];
}

bool HasTag(const std::uint8_t* p, const char* tag, std::size_t length)
{
    return std::memcmp(p, tag, length) == 0;
}

}  // namespace

bool IsFrameSync(const std::uint8_t* bytes)
{
    return bytes[0] == 0xFF && bytes[1] >= 0xE0;
}

bool IsId3v1Tag(const std::uint8_t* bytes)
{
    return HasTag(bytes, "TAG", 3);
}

bool IsId3v2Tag(const std::uint8_t* bytes)
{
    return HasTag(bytes, "ID3", 3);
}

bool IsXingFrame(const std::uint8_t* frame, std::uint32_t size)
{
    if (size < 4) {
        return false;
    }
    // The Xing header follows the 4-byte frame header and the Layer III side
    // information; the layout is the one lame and our own writer use.
    const std::uint32_t tag = 4 + GetSideInfoSize(ReadHeaderWord(frame));
    if (size < tag + 4 || (!HasTag(frame + tag, "Xing", 4) && !HasTag(frame + tag, "Info", 4))) {
        return false;
    }
    LogInfo(L"IsXingFrame: Xing VBR frame found.");

    // Flags, then each field whose flag is set, in this order. A field that
    // would reach past the frame is neither read nor logged, nor any after it.
    if (size < tag + 8) {
        return true;
    }
    const std::uint32_t flags = Be32(frame + tag + 4);
    std::uint32_t field = tag + 8;
    if (flags & 0x1) {
        if (size < field + 4) {
            return true;
        }
        LogInfo(L"XING VBR frames: {}", Be32(frame + field));
        field += 4;
    }
    if (flags & 0x2) {
        if (size < field + 4) {
            return true;
        }
        LogInfo(L"XING VBR bytes: {}", Be32(frame + field));
        field += 4;
    }
    if (flags & 0x4) {
        field += 100;  // table of contents, not used
    }
    if ((flags & 0x8) && size >= field + 4) {
        LogInfo(L"XING VBR scale: {}", Be32(frame + field));
    }
    return true;
}

bool IsVBRIFrame(const std::uint8_t* frame, std::uint32_t size)
{
    if (size < kVbriOffset + 4 || !HasTag(frame + kVbriOffset, "VBRI", 4)) {
        return false;
    }
    LogInfo(L"IsVBRIFrame: VBRI frame found.");
    const std::uint8_t* p = frame + kVbriOffset;
    const std::uint32_t left = size - kVbriOffset;
    if (left < 6) {
        return true;
    }
    LogInfo(L"VBRI version: {}", Be16(p + 4));
    if (left < 8) {
        return true;
    }
    LogInfo(L"VBRI delay: {}", Be16(p + 6));
    if (left < 10) {
        return true;
    }
    LogInfo(L"VBRI quality: {}", Be16(p + 8));
    if (left < 14) {
        return true;
    }
    LogInfo(L"VBRI bytes: {}", Be32(p + 10));
    if (left < 18) {
        return true;
    }
    LogInfo(L"VBRI frames: {}", Be32(p + 14));
    return true;
}

bool IsVbrInfoFrame(const std::uint8_t* frame, std::uint32_t size)
{
    return IsXingFrame(frame, size) || IsVBRIFrame(frame, size);
}

CMp3Parser::CMp3Parser(std::istream& input)
    : reader(input)
{
}

CMp3Parser::~CMp3Parser() = default;

int CMp3Parser::MapReaderResult(int result)
{
    switch (static_cast<StreamReader::EResult>(result)) {
    case StreamReader::EReadError:
        LogError(L"MP3 parser: StreamReader::EReadError");
        return EReadError;
    case StreamReader::EEndOfFile:
        LogInfo(L"MP3 parser: StreamReader::EEndOfFile");
        return EEndOfFile;
    case StreamReader::EOk:
        break;
    }
    LogError(L"MP3 parser: Error code {}", result);
    return EReadError;
}

int CMp3Parser::ReadFrame(TMp3Item& item)
{
    item = TMp3Item{};
    reader.Skip(skip);
    skip = 0;

    const std::uint8_t* p = nullptr;
    int rc = reader.Peek(3, p);
    if (rc != StreamReader::EOk) {
        LogDebug(L"Could not read frame start.");
        return MapReaderResult(rc);
    }

    // Unless an item is found below, the next call moves one byte on. After a
    // failed Peek the buffer may have moved: the item then points at the
    // reader's current byte, which is the same byte.
    skip = 1;
    item = TMp3Item{p, 1, nullptr};

    if (IsFrameSync(p)) {
        ++syncCount;
        rc = reader.Peek(4, p);
        if (rc != StreamReader::EOk) {
            rc = MapReaderResult(rc);
            LogError(L"Could not read Mpeg audio header.");
            item.data = reader.Current();
            return rc;
        }
        item.data = p;
        if (!ParseMpegAudioHeader(ReadHeaderWord(p), header)) {
            LogWarn(L"Mpeg audio header is invalid.");
            return ENoSync;
        }
        const std::uint32_t length = header.frameSize;
        if (length == 0) {
            LogError(L"Free bitrates are not supported (frame size unknown).");
            return ENoSync;
        }

        rc = reader.Peek(length + kLookAhead, p);
        if (rc == StreamReader::EOk) {
            const std::uint8_t* next = p + length;
            if (!IsFrameSync(next) && !IsId3v1Tag(next) && !IsId3v2Tag(next)) {
                LogError(L"Start of next frame not found. Lost sync.");
                // Resume four fifths into the rejected frame: a real frame
                // can begin inside what only looked like one.
                skip = 8 * length / 10;
                item.data = p;
                return EInvalidFrame;
            }
        } else {
            // The frame ends at or near the end of the stream: nothing to
            // check it against.
            rc = reader.Peek(length, p);
            if (rc != StreamReader::EOk) {
                rc = MapReaderResult(rc);
                LogError(L"Could not read frame data.");
                item.data = reader.Current();
                return rc;
            }
        }
        item = TMp3Item{p, length, &header};
        skip = length;
        if (syncCount == 1 && IsVbrInfoFrame(p, length)) {
            return EVbrInfoFrame;
        }
        return EFrame;
    }

    if (IsId3v2Tag(p)) {
        rc = reader.Peek(kId3v2HeaderSize, p);
        if (rc != StreamReader::EOk) {
            rc = MapReaderResult(rc);
            LogError(L"Could not read ID3v2 header.");
            item.data = reader.Current();
            return rc;
        }
        // ID3v2.3.0 3.1: the size is syncsafe, seven bits per byte, and
        // excludes the 10-byte header. A footer is not counted; its bytes are
        // later passed over one at a time.
        const std::uint32_t length = kId3v2HeaderSize + ((p[6] & 0x7Fu) << 21 | (p[7] & 0x7Fu) << 14 |
                                                         (p[8] & 0x7Fu) << 7 | (p[9] & 0x7Fu));
        LogInfo(L"ID3v2 tag ({} bytes)", length);
        rc = reader.Peek(length, p);
        if (rc == StreamReader::EEndOfFile) {
            // A tag longer than the rest of the stream is damaged, not the
            // end of the audio: search on behind its first byte, so that the
            // frames after it are still found.
            LogError(L"Could not read ID3v2 tag data.");
            item.data = reader.Current();
            return ENoSync;
        }
        if (rc != StreamReader::EOk) {
            rc = MapReaderResult(rc);
            LogError(L"Could not read ID3v2 tag data.");
            item.data = reader.Current();
            return rc;
        }
        item = TMp3Item{p, length, nullptr};
        skip = length;
        return EId3v2Tag;
    }

    if (IsId3v1Tag(p)) {
        LogInfo(L"ID3v1 tag (128 bytes)");
        rc = reader.Peek(kId3v1Size, p);
        if (rc == StreamReader::EEndOfFile) {
            // "TAG" in the last 127 bytes is no tag; a short last frame may
            // still follow it.
            LogError(L"Could not read ID3v1 tag data.");
            item.data = reader.Current();
            return ENoSync;
        }
        if (rc != StreamReader::EOk) {
            rc = MapReaderResult(rc);
            LogError(L"Could not read ID3v1 tag data.");
            item.data = reader.Current();
            return rc;
        }
        item = TMp3Item{p, kId3v1Size, nullptr};
        skip = kId3v1Size;
        return EId3v1Tag;
    }

    return ENoSync;
}
