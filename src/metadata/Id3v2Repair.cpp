#include "metadata/Id3v2Repair.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>
#include <fmt/xchar.h>

namespace {

constexpr std::uint32_t kHeaderSize = 10;
constexpr std::uint32_t kFrameHeaderSize = 10;
// ID3v2.3.0 section 3.1: header flags a (unsynchronisation) and b (extended header).
constexpr std::uint8_t kUnsynchronisation = 0x80;
constexpr std::uint8_t kExtendedHeader = 0x40;
// ID3v2.4.0 section 3.1: flag d, a footer behind the tag.
constexpr std::uint8_t kFooter = 0x10;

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
    int toc = -1;             // index into the tables of contents, or -1
};

// ID3v2 Chapter Frame Addendum 1.0, section 4: a CTOC frame's element id,
// flags (bit 1: top level), entry count, the child element ids, each ending
// in a zero byte, then embedded frames.
struct TTableOfContents {
    std::string id;
    bool topLevel = false;
    std::vector<std::string> children;
    std::vector<bool> followed;  // the children the chapter walk follows
    std::size_t restBegin = 0;   // where the embedded frames start in the body
    std::vector<std::uint8_t> body;
};

bool ReadTerminated(const std::vector<std::uint8_t>& body, std::size_t& at, std::string& out)
{
    for (std::size_t i = at; i < body.size(); ++i) {
        if (body[i] == 0) {
            out.assign(body.begin() + static_cast<std::ptrdiff_t>(at), body.begin() + static_cast<std::ptrdiff_t>(i));
            at = i + 1;
            return true;
        }
    }
    return false;
}

bool ParseTableOfContents(std::vector<std::uint8_t> body, TTableOfContents& toc)
{
    std::size_t at = 0;
    if (!ReadTerminated(body, at, toc.id) || at + 2 > body.size()) {
        return false;
    }
    toc.topLevel = (body[at] & 0x02) != 0;
    const std::uint8_t count = body[at + 1];
    at += 2;
    for (std::uint8_t i = 0; i < count; ++i) {
        std::string child;
        if (!ReadTerminated(body, at, child)) {
            return false;
        }
        toc.children.push_back(std::move(child));
    }
    toc.followed.assign(toc.children.size(), false);
    toc.restBegin = at;
    toc.body = std::move(body);
    return true;
}

// The chapter reader walks the top-level table's children depth first and
// follows each element id once (SourceTags.cpp, CollectChapterFrames); a
// listing it would skip changes nothing it reads. Marks the listings it
// follows, by the same rules, and returns how many it skips.
std::size_t MarkFollowedChildren(std::vector<TTableOfContents>& tocs)
{
    constexpr int kMaxDepth = 8;
    std::unordered_map<std::string, std::vector<std::size_t>> byId;
    std::size_t top = tocs.size();
    std::size_t listings = 0;
    for (std::size_t i = 0; i < tocs.size(); ++i) {
        byId[tocs[i].id].push_back(i);
        if (top == tocs.size() && tocs[i].topLevel) {
            top = i;
        }
        listings += tocs[i].children.size();
    }
    std::unordered_set<std::string> followed;
    std::vector<bool> visited(tocs.size(), false);
    std::size_t kept = 0;
    auto walk = [&](auto& self, std::size_t index, int depth) -> void {
        if (depth > kMaxDepth || visited[index]) {
            return;
        }
        visited[index] = true;
        TTableOfContents& toc = tocs[index];
        for (std::size_t k = 0; k < toc.children.size(); ++k) {
            if (!followed.insert(toc.children[k]).second) {
                continue;
            }
            toc.followed[k] = true;
            ++kept;
            if (const auto nested = byId.find(toc.children[k]); nested != byId.end()) {
                for (std::size_t n : nested->second) {
                    self(self, n, depth + 1);
                }
            }
        }
    };
    if (top != tocs.size()) {
        walk(walk, top, 0);
    }
    return listings - kept;
}

// The frame rewritten with only the children the walk follows; its flags
// and embedded frames stay as they were.
std::vector<std::uint8_t> RewrittenTableOfContents(const std::uint8_t* header, std::uint8_t version,
                                                   const TTableOfContents& toc)
{
    const std::size_t flagsAt = toc.id.size() + 1;
    std::vector<std::uint8_t> body(toc.body.begin(), toc.body.begin() + static_cast<std::ptrdiff_t>(flagsAt + 2));
    std::uint8_t count = 0;
    for (std::size_t k = 0; k < toc.children.size(); ++k) {
        if (toc.followed[k]) {
            body.insert(body.end(), toc.children[k].begin(), toc.children[k].end());
            body.push_back(0);
            ++count;
        }
    }
    body[flagsAt + 1] = count;
    body.insert(body.end(), toc.body.begin() + static_cast<std::ptrdiff_t>(toc.restBegin), toc.body.end());

    std::vector<std::uint8_t> frame(header, header + kFrameHeaderSize);
    const auto size = static_cast<std::uint32_t>(body.size());
    if (version == 3) {
        for (int i = 0; i < 4; ++i) {
            frame[4 + i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
        }
    } else {
        PutSyncsafe(size, frame.data() + 4);
    }
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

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
    std::vector<TTableOfContents> tocs;
    std::size_t chapters = 0;
    std::size_t listings = 0;
    bool tocsReadable = true;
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
            TFrameSpan span{at, static_cast<std::uint32_t>(end)};
            const std::string id(frame, frame + 4);
            if (id == "CHAP") {
                ++chapters;
            } else if (id == "CTOC") {
                // Compressed, encrypted or grouped frames are not walked here.
                const std::uint8_t formatFlags = version == 3 ? 0xE0 : 0x4F;
                std::vector<std::uint8_t> body(size);
                TTableOfContents toc;
                if ((frame[9] & formatFlags) != 0 || !source.Read(at + kFrameHeaderSize, body.size(), body.data()) ||
                    !ParseTableOfContents(std::move(body), toc)) {
                    tocsReadable = false;
                } else {
                    listings += toc.children.size();
                    span.toc = static_cast<int>(tocs.size());
                    tocs.push_back(std::move(toc));
                }
            }
            kept.push_back(span);
            keptAfterEmpty = keptAfterEmpty || emptyFrames > 0;
        }
        at = static_cast<std::uint32_t>(end);
        framesEnd = at;
    }
    // A tree of chapters lists each element at most once; listings beyond
    // that (tables of contents that list each other, thousands of times in
    // a hostile tag) cost TagLib time for each and give the reader nothing.
    std::size_t repeated = 0;
    if (tocsReadable && listings > tocs.size() + chapters) {
        repeated = MarkFollowedChildren(tocs);
    }
    // An empty frame behind the last one loses nothing.
    if (!dropExtended && !keptAfterEmpty && repeated == 0) {
        repair.notes.clear();
        return repair;
    }
    if (dropExtended) {
        repair.notes.insert(repair.notes.begin(), L"ID3v2.3 tag with an extended header: read without it");
    }
    if (tagEnd > kMaxRepairedTagBytes && !dropExtended && !keptAfterEmpty) {
        repair.notes.clear();
        return repair;  // read as it is, only more slowly
    }
    if (repeated > 0) {
        repair.notes.push_back(
            fmt::format(L"ID3v2 tag: {} repeated listings in its tables of contents left out", repeated));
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
        if (repeated > 0 && frame.toc >= 0) {
            const std::vector<std::uint8_t> rewritten =
                RewrittenTableOfContents(whole.data() + frame.begin, version, tocs[static_cast<std::size_t>(frame.toc)]);
            tag.insert(tag.end(), rewritten.begin(), rewritten.end());
        } else {
            tag.insert(tag.end(), whole.begin() + frame.begin, whole.begin() + frame.end);
        }
    }
    // The padding behind the frames stays.
    tag.insert(tag.end(), whole.begin() + framesEnd, whole.end());
    PutSyncsafe(static_cast<std::uint32_t>(tag.size() - kHeaderSize), tag.data() + 6);
    repair.replacedBytes = tagEnd;
    // An ID3v2.4 footer repeats the header behind the tag; the repaired tag
    // goes without it.
    if (version == 4 && (flags & kFooter) != 0) {
        tag[5] = static_cast<std::uint8_t>(tag[5] & ~kFooter);
        repair.replacedBytes += kHeaderSize;
    }
    repair.tag = std::move(tag);
    return repair;
}
