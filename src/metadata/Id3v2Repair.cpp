#include "metadata/Id3v2Repair.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

namespace {

constexpr std::uint32_t kHeaderSize = 10;
constexpr std::uint32_t kFrameHeaderSize = 10;
// ID3v2.3.0 section 3.1: header flags a (unsynchronisation) and b (extended header).
constexpr std::uint8_t kUnsynchronisation = 0x80;
constexpr std::uint8_t kExtendedHeader = 0x40;

std::uint32_t Be32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Seven bits per byte, most significant first.
std::uint32_t Syncsafe(const std::uint8_t* p)
{
    return (p[0] & 0x7Fu) << 21 | (p[1] & 0x7Fu) << 14 | (p[2] & 0x7Fu) << 7 | (p[3] & 0x7Fu);
}

void PutSyncsafe(std::uint32_t value, std::uint8_t* p)
{
    for (int i = 3; i >= 0; --i) {
        p[i] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    }
}

struct TFrameSpan {
    std::uint32_t begin = 0;  // offset in the tag, frame header included
    std::uint32_t end = 0;
};

} // namespace

TId3v2Repair RepairId3v2Tag(IId3v2Source& source)
{
    TId3v2Repair repair;
    std::uint8_t header[kHeaderSize];
    if (!source.Read(0, kHeaderSize, header) || header[0] != 'I' || header[1] != 'D' || header[2] != '3') {
        return repair;
    }
    const std::uint8_t version = header[3];
    const std::uint8_t flags = header[5];
    const std::uint32_t tagEnd = kHeaderSize + Syncsafe(header + 6);
    // ID3v2.2 has six-byte frame headers and no extended header; a tag
    // under unsynchronisation cannot be walked by its raw bytes.
    if ((version != 3 && version != 4) || (flags & kUnsynchronisation) != 0) {
        return repair;
    }

    // The extended header: ID3v2.3 counts its size without the size field,
    // ID3v2.4 with it (and syncsafe); TagLib reads both the ID3v2.4 way.
    std::uint32_t framesBegin = kHeaderSize;
    bool dropExtended = false;
    if ((flags & kExtendedHeader) != 0) {
        std::uint8_t size[4];
        if (!source.Read(kHeaderSize, 4, size)) {
            return repair;
        }
        if (version == 3) {
            framesBegin += 4 + Be32(size);
            dropExtended = true;
        } else {
            framesBegin += Syncsafe(size);
        }
        if (framesBegin > tagEnd) {
            return repair;
        }
    }

    // The frames, up to the padding (a zero byte where an id would start).
    std::vector<TFrameSpan> kept;
    std::uint32_t emptyFrames = 0;
    bool keptAfterEmpty = false;
    std::uint32_t at = framesBegin;
    std::uint32_t framesEnd = framesBegin;
    while (at + kFrameHeaderSize <= tagEnd) {
        std::uint8_t frame[kFrameHeaderSize];
        if (!source.Read(at, kFrameHeaderSize, frame) || frame[0] == 0) {
            break;
        }
        const std::uint64_t size = version == 3 ? Be32(frame + 4) : Syncsafe(frame + 4);
        const std::uint64_t end = std::uint64_t{at} + kFrameHeaderSize + size;
        if (end > tagEnd) {
            break;  // a damaged frame: TagLib stops there too, as do the others
        }
        if (size == 0) {
            ++emptyFrames;
            repair.notes.push_back(fmt::format(L"ID3v2 tag: empty frame {} at offset {} left out",
                                               std::wstring(frame, frame + 4), at));
        } else {
            kept.push_back(TFrameSpan{at, static_cast<std::uint32_t>(end)});
            keptAfterEmpty = keptAfterEmpty || emptyFrames > 0;
        }
        at = static_cast<std::uint32_t>(end);
        framesEnd = at;
    }
    // An empty frame behind the last one loses nothing.
    if (!dropExtended && !keptAfterEmpty) {
        repair.notes.clear();
        return repair;
    }
    if (dropExtended) {
        repair.notes.insert(repair.notes.begin(), L"ID3v2.3 tag with an extended header: read without it");
    }
    if (tagEnd > kMaxRepairedTagBytes) {
        repair.losses.push_back(fmt::format(
            L"The ID3v2 tag ({} bytes) is not read whole: {}", tagEnd,
            dropExtended ? L"its ID3v2.3 extended header hides every frame from TagLib"
                         : L"an empty frame in it hides the frames behind it from TagLib"));
        return repair;
    }

    std::vector<std::uint8_t> whole(tagEnd);
    if (!source.Read(0, tagEnd, whole.data())) {
        return repair;
    }
    std::vector<std::uint8_t> tag(whole.begin(), whole.begin() + kHeaderSize);
    if (dropExtended) {
        tag[5] = static_cast<std::uint8_t>(tag[5] & ~kExtendedHeader);
    } else {
        tag.insert(tag.end(), whole.begin() + kHeaderSize, whole.begin() + framesBegin);
    }
    for (const TFrameSpan& frame : kept) {
        tag.insert(tag.end(), whole.begin() + frame.begin, whole.begin() + frame.end);
    }
    // The padding behind the frames stays.
    tag.insert(tag.end(), whole.begin() + framesEnd, whole.end());
    PutSyncsafe(static_cast<std::uint32_t>(tag.size() - kHeaderSize), tag.data() + 6);
    repair.tag = std::move(tag);
    return repair;
}
