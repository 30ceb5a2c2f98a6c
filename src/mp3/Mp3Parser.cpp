#include "mp3/Mp3Parser.h"

#include <algorithm>
#include <cstring>

#include "base/Log.h"

namespace {

constexpr std::uint32_t kId3v1Size = 128;
constexpr std::uint32_t kId3v2HeaderSize = 10;
// A frame is accepted when the four bytes behind it are a frame header
// consistent with it, or start a tag.
constexpr std::uint32_t kLookAhead = 4;
// The VBRI header sits at a fixed offset, whatever the header (Fraunhofer).
constexpr std::uint32_t kVbriOffset = 36;
// APEv2 header and footer: "APETAGEX", version, tag size (items and footer,
// not the header), item count, flags (bit 31: the tag has a header), all
// little-endian, 8 reserved bytes.
constexpr std::uint32_t kApeFooterSize = 32;
// Lyrics3 v2 ends with the tag's size in six decimal digits ("LYRICSBEGIN"
// up to them) and "LYRICS200".
constexpr std::uint32_t kLyrics3EndSize = 15;
// Bits a frame shares with the frame that announced it: sync, version and
// layer (31-17), sample rate index (11-10).
constexpr std::uint32_t kFormatMask = 0xFFFE0C00;
// The tail is read backwards in steps of this size when looking for padding.
constexpr std::uint64_t kTailStep = 0x10000;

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

std::uint32_t Le32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// Reads n bytes at `at`; false when the stream does not hold them.
bool ReadAt(std::istream& input, std::uint64_t at, std::uint8_t* bytes, std::size_t n)
{
    input.clear();
    input.seekg(static_cast<std::streamoff>(at));
    input.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(n));
    return input.gcount() == static_cast<std::streamsize>(n);
}

// Whether a usable frame header of the given format starts at `p`.
bool IsHeaderOfFormat(const std::uint8_t* p, std::uint32_t format)
{
    const std::uint32_t word = ReadHeaderWord(p);
    return (word & kFormatMask) == format && GetFrameSize(word) != 0;
}

// Whether the bytes at `next` start a tag or a usable frame header: of the
// frame's own version, layer and sample rate (`format`), or of any format
// when `anyFormat` (behind a frame the stream led to, where two streams may
// have been joined). A decoder checks the next header so when it
// resynchronises.
bool ConfirmsEnd(const std::uint8_t* next, std::uint32_t format, bool anyFormat)
{
    if (IsFrameSync(next)) {
        const std::uint32_t word = ReadHeaderWord(next);
        return GetFrameSize(word) != 0 && (anyFormat || (word & kFormatMask) == format);
    }
    return IsId3v1Tag(next) || IsId3v2Tag(next);
}

// Whether a header of `format` starts inside the frame of `length` bytes at
// `frame` (behind its own header): real audio data holds one by rare
// chance, a fake header placed over the stream (or a run of them) almost
// always.
bool HoldsHeaderOfFormat(const std::uint8_t* frame, std::uint32_t length, std::uint32_t format)
{
    for (std::uint32_t i = 4; i + 4 <= length; ++i) {
        if (frame[i] == 0xFF && IsHeaderOfFormat(frame + i, format)) {
            return true;
        }
    }
    return false;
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

CMp3Parser::CMp3Parser(std::istream& input, std::size_t readBlock)
    : reader(input, readBlock)
{
    FindTrailingBlocks(input);
    input.clear();
    input.seekg(0);
}

void CMp3Parser::FindTrailingBlocks(std::istream& input)
{
    input.seekg(0, std::ios::end);
    const std::streamoff size = input.tellg();
    if (!input || size <= 0) {
        return;  // not seekable, or nothing to look at
    }
    streamSize = static_cast<std::uint64_t>(size);
    std::uint64_t end = streamSize;
    std::uint8_t bytes[kId3v1Size];
    bool zerosTaken = false;
    for (;;) {
        if (end >= kId3v1Size && ReadAt(input, end - kId3v1Size, bytes, kId3v1Size) && IsId3v1Tag(bytes)) {
            end -= kId3v1Size;
            zerosTaken = false;
            continue;
        }
        if (end >= kApeFooterSize && ReadAt(input, end - kApeFooterSize, bytes, kApeFooterSize) &&
            HasTag(bytes, "APETAGEX", 8)) {
            const std::uint32_t tagSize = Le32(bytes + 12);
            const bool hasHeader = (Le32(bytes + 20) & 0x80000000u) != 0;
            const std::uint64_t whole = std::uint64_t{tagSize} + (hasHeader ? kApeFooterSize : 0);
            if (tagSize >= kApeFooterSize && whole <= end) {
                blocks.push_back(TBlock{end - whole, end, L"APEv2 tag"});
                end -= whole;
                zerosTaken = false;
                continue;
            }
        }
        if (end >= kLyrics3EndSize && ReadAt(input, end - kLyrics3EndSize, bytes, kLyrics3EndSize) &&
            HasTag(bytes + 6, "LYRICS200", 9)) {
            std::uint64_t tagSize = 0;
            bool digits = true;
            for (int i = 0; i < 6; ++i) {
                digits = digits && bytes[i] >= '0' && bytes[i] <= '9';
                tagSize = tagSize * 10 + static_cast<std::uint64_t>(bytes[i] - '0');
            }
            const std::uint64_t whole = tagSize + kLyrics3EndSize;
            if (digits && whole <= end && ReadAt(input, end - whole, bytes, 11) && HasTag(bytes, "LYRICSBEGIN", 11)) {
                blocks.push_back(TBlock{end - whole, end, L"Lyrics3 v2 tag"});
                end -= whole;
                zerosTaken = false;
                continue;
            }
        }
        if (!zerosTaken) {
            // Zero padding: the run of zero bytes in front of the tags. A
            // frame may end with zero bytes too; it is read before the
            // padding is reached, so only what lies behind it is skipped.
            zerosTaken = true;
            std::uint64_t begin = end;
            std::uint8_t step[kTailStep];
            bool more = true;
            while (more && begin > 0) {
                const std::uint64_t n = std::min(begin, kTailStep);
                if (!ReadAt(input, begin - n, step, static_cast<std::size_t>(n))) {
                    break;
                }
                std::uint64_t i = n;
                while (i > 0 && step[i - 1] == 0) {
                    --i;
                }
                more = i == 0;
                begin -= n - i;
            }
            if (begin < end) {
                blocks.push_back(TBlock{begin, end, L"zero padding", true});
                end = begin;
                continue;
            }
        }
        break;
    }
    // The audio ends where the trailing data begins; zero padding in front
    // of the tags may still hold the end of the last frame.
    const TBlock* first = BlockAt(end);
    audioEnd = first != nullptr && first->padding ? first->end : end;
}

const CMp3Parser::TBlock* CMp3Parser::BlockAt(std::uint64_t at) const
{
    for (const TBlock& block : blocks) {
        if (at >= block.begin && at < block.end) {
            return &block;
        }
    }
    return nullptr;
}

bool CMp3Parser::EndsWhereKnownDataBegins(std::uint32_t length) const
{
    const std::uint64_t frameEnd = offset + length;
    if (frameEnd == streamSize) {
        return true;
    }
    const TBlock* block = BlockAt(frameEnd);
    if (block != nullptr && (frameEnd == block->begin || block->padding)) {
        return true;
    }
    return frameEnd == audioEnd;
}

CMp3Parser::~CMp3Parser() = default;

int CMp3Parser::MapReaderResult(int result)
{
    switch (static_cast<StreamReader::EResult>(result)) {
    case StreamReader::EReadError:
        LogError(L"MP3 parser: StreamReader::EReadError");
        return EReadError;
    case StreamReader::EEndOfFile:
        if (streamSize != kUnknownSize && reader.BytesDelivered() < streamSize) {
            // The file was cut while it was read: its end is lost, which a
            // split must not pass off as a whole book.
            LogError(L"MP3 parser: The stream ended after {} of its {} bytes", reader.BytesDelivered(), streamSize);
            return EReadError;
        }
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
    offset += skip;
    const int discarded = reader.Discard(skip);
    skip = 0;
    if (discarded == StreamReader::EReadError) {
        return MapReaderResult(discarded);
    }

    if (const TBlock* block = BlockAt(offset)) {
        const std::uint64_t length = block->end - offset;
        LogInfo(L"Skipped {} ({} bytes) at offset {}", block->kind, length, offset);
        item.size = static_cast<std::uint32_t>(std::min<std::uint64_t>(length, 0xFFFFFFFF));
        skip = item.size;
        return ESkippedBlock;
    }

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
        const std::uint32_t word = ReadHeaderWord(p);
        if (!ParseMpegAudioHeader(word, header)) {
            LogWarn(L"Mpeg audio header is invalid.");
            return ENoSync;
        }
        const std::uint32_t length = header.frameSize;
        if (length == 0) {
            LogError(L"Free bitrates are not supported (frame size unknown).");
            return ENoSync;
        }
        // The frame before ended here: the stream led to this one.
        const bool announced = offset == announcedAt;
        const std::uint32_t format = word & kFormatMask;
        // No frame runs into the tags behind the audio.
        const bool intoTags = audioEnd < streamSize && offset < audioEnd && offset + length > audioEnd;

        rc = intoTags ? StreamReader::EOk : reader.Peek(length + kLookAhead, p);
        if (rc == StreamReader::EOk) {
            // A frame is confirmed by what follows it, as a decoder
            // resynchronises: a tag, or the next frame's header of the same
            // format (of any format behind a frame the stream led to). A
            // frame the stream led to in its own format is taken without
            // that (the last frame before garbage), unless a header of that
            // format starts inside it: then it is a fake laid over the
            // stream, and its length would carry the search past real frames.
            const bool accepted =
                !intoTags && (ConfirmsEnd(p + length, format, announced) || EndsWhereKnownDataBegins(length) ||
                              (announced && format == (announcerWord & kFormatMask) &&
                               !HoldsHeaderOfFormat(p, length, format)));
            if (!accepted) {
                LogError(L"Start of next frame not found. Lost sync.");
                // Resume at the next byte: a real frame can begin anywhere
                // inside what only looked like one.
                skip = 1;
                item.data = p;
                return EInvalidFrame;
            }
        } else {
            // The frame ends at or near the end of the stream: nothing to
            // check it against.
            rc = reader.Peek(length, p);
            const bool shrunk = streamSize != kUnknownSize && reader.BytesDelivered() < streamSize;
            if (rc == StreamReader::EEndOfFile && !shrunk) {
                // The frame runs past the end of the stream: a truncated
                // last frame, or a fake header in front of the last real
                // frames, which the search behind its first byte still finds.
                LogError(L"Could not read frame data.");
                item.data = reader.Current();
                return EInvalidFrame;
            }
            if (rc != StreamReader::EOk) {
                rc = MapReaderResult(rc);
                LogError(L"Could not read frame data.");
                item.data = reader.Current();
                return rc;
            }
        }
        item = TMp3Item{p, length, &header};
        skip = length;
        announcedAt = offset + length;
        announcerWord = word;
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
        // The peek may have moved the buffer: a damaged tag below is
        // answered with ENoSync at this byte.
        item.data = p;
        // ID3v2.3.0 3.1: the size is syncsafe, seven bits per byte, and
        // excludes the 10-byte header. A footer is not counted; its bytes are
        // later passed over one at a time.
        const std::uint32_t length = kId3v2HeaderSize + ((p[6] & 0x7Fu) << 21 | (p[7] & 0x7Fu) << 14 |
                                                         (p[8] & 0x7Fu) << 7 | (p[9] & 0x7Fu));
        LogInfo(L"ID3v2 tag ({} bytes)", length);
        if (streamSize != kUnknownSize) {
            // The tag is passed over in the stream, never held: a tag with
            // large pictures costs no memory.
            if (offset + length > streamSize) {
                // A tag longer than the rest of the stream is damaged, not
                // the end of the audio: search on behind its first byte, so
                // that the frames after it are still found.
                LogError(L"Could not read ID3v2 tag data.");
                return ENoSync;
            }
            item = TMp3Item{nullptr, length, nullptr};
            skip = length;
            return EId3v2Tag;
        }
        rc = reader.Peek(length, p);
        if (rc == StreamReader::EEndOfFile) {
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
        item = TMp3Item{nullptr, length, nullptr};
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
