#pragma once

#include <cstdint>
#include <string>
#include <vector>

// TagLib 1.13 misreads two kinds of ID3v2 tags that other readers (mutagen,
// players) read whole:
// - an ID3v2.3 tag with an extended header: TagLib takes its size field as
//   ID3v2.4 defines it (the header included) while ID3v2.3.0 section 3.2
//   excludes the field's own four bytes, so every frame after it is lost;
// - a frame whose size is 0 (no frame may be empty, ID3v2.3.0 section 4):
//   TagLib stops there, and every frame behind it (later chapters) is lost.
// The repair rewrites such a tag without the extended header and without
// the empty frames, so that TagLib reads the same frames as the others.
// It also takes out of the tables of contents (CTOC) every listing of an
// element that the chapter walk would not follow again: a hostile tag of
// cross-linked tables lists hundreds of thousands of them, each one costing
// TagLib an allocation, while what is read stays the same.

struct TId3v2Repair {
    // The repaired tag, header included, without the audio; empty when the
    // tag needs no repair or cannot be repaired.
    std::vector<std::uint8_t> tag;
    // How many bytes at the file's start the repaired tag stands for.
    std::uint64_t replacedBytes = 0;
    // What was found, one English line each for the log; empty for a tag
    // TagLib reads as it is.
    std::vector<std::wstring> notes;
    // A line for each fault that could not be repaired (what is lost).
    std::vector<std::wstring> losses;
};

// The tag's bytes behind its 10-byte header are read through `read`
// (offset from the file's start, count, destination; false when the file
// does not hold them), only as far as needed: frame headers while walking,
// the whole tag only for a repair, and never more than kMaxRepairedTagBytes.
class IId3v2Source {
public:
    virtual ~IId3v2Source() = default;
    virtual bool Read(std::uint64_t offset, std::size_t count, std::uint8_t* out) = 0;
};

// A tag above this is not copied for a repair: covers make tags large, and
// the repair is for the tags whose frames would else be lost whole.
constexpr std::uint32_t kMaxRepairedTagBytes = 64u * 1024 * 1024;

// Looks at the ID3v2 tag that opens the file, if any.
TId3v2Repair RepairId3v2Tag(IId3v2Source& source);
