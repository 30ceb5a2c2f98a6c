/*
 * Builds ReplayGain TXXX frames and writes them into the ID3v2.3 tag at the start of an MP3 file,
 * in place. InsertTagFrames reads the tag header and walks the frames to find where the padding
 * begins. The new frames go in front of the old ones, either within the old tag's room or in a
 * rebuilt, padded tag; in the second case MoveTail first shifts everything behind the old tag
 * further back. InsertTagFramesAt opens the file by name through CWrittenFile and refreshes the
 * caller's identity afterwards.
 */
#include "engine/ReplayGainTags.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include <fmt/format.h>

#include "base/FileIo.h"
#include "base/Log.h"
#include "base/Utf8.h"

namespace {

// Both headers are 10 bytes in ID3v2.3: the tag header (ID3, version, flags, syncsafe size) and
// each frame's header (ID, 4-byte size, 2 flag bytes).
constexpr std::size_t kHeaderSize = 10;
constexpr std::size_t kFrameHeaderSize = 10;
// Room left behind the frames of a tag that grows or is new.
constexpr std::size_t kPaddingSize = 200;
// Bytes moved at a time when a tag grows.
constexpr std::size_t kMoveBlock = 1 << 16;

void PutBe32(std::string& out, std::size_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// Example: REPLAYGAIN_TRACK_GAIN (21 chars) with -3.21 dB (8 chars) gives a body of 1 + 21 + 1 + 8
// = 31 bytes and a 41-byte frame. The size field counts the body only.
std::string TxxxFrame(const char* description, const std::string& value)
{
    std::string body(1, '\0');  // ISO-8859-1
    body += description;
    body.push_back('\0');
    body += value;
    std::string frame("TXXX", 4);
    PutBe32(frame, body.size());
    frame.append(2, '\0');  // flags
    return frame + body;
}

// The size excludes the 10 header bytes and is stored syncsafe, 7 bits per byte: 300 becomes 00 00
// 02 2C (2 * 128 + 44).
std::string TagHeader(std::size_t size)
{
    std::string header("ID3\x03\x00\x00", 6);
    for (int shift = 21; shift >= 0; shift -= 7) {
        header.push_back(static_cast<char>((size >> shift) & 0x7F));
    }
    return header;
}

// Moves the bytes from `from` to the end of the file `by` bytes back, last
// block first, so that none is overwritten before it is moved.
bool MoveTail(int fd, off_t from, off_t by)
{
    struct stat st = {};
    if (::fstat(fd, &st) != 0) {
        return false;
    }
    std::vector<char> block(kMoveBlock);
    off_t end = st.st_size;
    // Example: a 1000-byte file moved by 210 from 0 fits in one block, which is read from [0,
    // 1000) and written at 210, so the file grows to 1210 bytes.
    while (end > from) {
        const off_t start = std::max(from, end - static_cast<off_t>(kMoveBlock));
        const auto count = static_cast<std::size_t>(end - start);
        if (ReadFullyAt(fd, static_cast<std::uint64_t>(start), block.data(), count) != 0 ||
            WriteFullyAt(fd, static_cast<std::uint64_t>(start + by), block.data(), count) != 0) {
            return false;
        }
        end = start;
    }
    return true;
}

} // namespace

std::string RenderReplayGainFrames(EReplayGainScope scope, double gainDb, double peak)
{
    const bool track = scope == EReplayGainTrack;
    return TxxxFrame(track ? "REPLAYGAIN_TRACK_GAIN" : "REPLAYGAIN_ALBUM_GAIN", fmt::format("{:+.2f} dB", gainDb)) +
           TxxxFrame(track ? "REPLAYGAIN_TRACK_PEAK" : "REPLAYGAIN_ALBUM_PEAK", fmt::format("{:.6f}", peak));
}

bool InsertTagFrames(int fd, const std::string& frames, std::wstring* reason)
{
    auto fail = [reason](std::wstring why) {
        LogWarn(L"ReplayGain: {}", why);
        if (reason != nullptr) {
            *reason = std::move(why);
        }
        return false;
    };
    // The tag as it stands: its size and where its frames end.
    std::size_t tagEnd = 0;
    std::string area;  // the frames, without padding
    char header[kHeaderSize] = {};
    // Only a v2.3 tag with all flags clear is reused. Anything else, including a file shorter than
    // a header, leaves tagEnd at 0, and a new tag is put in front.
    if (ReadFullyAt(fd, 0, header, kHeaderSize) == 0 &&
        std::string_view(header, 4) == std::string_view("ID3\x03", 4) && header[5] == 0) {
        tagEnd = kHeaderSize;
        for (int i = 6; i < 10; ++i) {
            // Bytes 00 00 02 01 give 2 * 128 + 1 = 257, so tagEnd = 267.
            tagEnd += (std::size_t{static_cast<unsigned char>(header[i])} & 0x7F) << (7 * (9 - i));
        }
        area.resize(tagEnd - kHeaderSize);
        if (ReadFullyAt(fd, kHeaderSize, area.data(), area.size()) != 0) {
            return fail(L"the ID3v2 tag is cut off");
        }
        std::size_t at = 0;
        // Frame sizes here are plain big-endian. The walk stops at a zero byte (padding) or when
        // less than a header's room is left.
        while (at + kFrameHeaderSize <= area.size() && area[at] != '\0') {
            const auto* f = reinterpret_cast<const unsigned char*>(area.data() + at);
            at += kFrameHeaderSize + (std::size_t{f[4]} << 24 | std::size_t{f[5]} << 16 | std::size_t{f[6]} << 8 | f[7]);
        }
        if (at > area.size()) {
            return fail(L"the ID3v2 tag is damaged");
        }
        area.resize(at);
    }

    // The frames fit: the new frames go first, the old ones follow, and zeros fill the rest. The
    // tag keeps its size and header, and nothing after it moves.
    if (tagEnd != 0 && area.size() + frames.size() <= tagEnd - kHeaderSize) {
        std::string rewritten = frames + area;
        rewritten.resize(tagEnd - kHeaderSize, '\0');
        if (const int error = WriteFullyAt(fd, kHeaderSize, rewritten.data(), rewritten.size()); error != 0) {
            return fail(DescribeFileError(error));
        }
        return true;
    }
    // A tag of its own size: the bytes behind the old one move back.
    std::string tag = frames + area;
    // In this branch frames + area exceed the old room, or tagEnd is 0, so the new tag is larger
    // than the old one and the move distance is positive.
    tag.resize(tag.size() + kPaddingSize, '\0');
    tag = TagHeader(tag.size()) + tag;
    // The tail must move before the tag is written, or the tag would overwrite audio that has not
    // been moved yet.
    if (!MoveTail(fd, static_cast<off_t>(tagEnd), static_cast<off_t>(tag.size() - tagEnd)) ||
        WriteFullyAt(fd, 0, tag.data(), tag.size()) != 0) {
        return fail(DescribeFileError(errno));
    }
    return true;
}

bool InsertTagFramesAt(const std::wstring& path, const std::string& frames, TFileIdentity& identity,
                       std::wstring* reason)
{
    auto fail = [&](std::wstring why) {
        LogWarn(L"ReplayGain: {}: {}", path, why);
        if (reason != nullptr) {
            *reason = std::move(why);
        }
        return false;
    };
    const CWrittenFile file(path, identity);
    if (file.Error() != 0) {
        return fail(DescribeFileError(file.Error()));
    }
    const int fd = file.Fd();
    if (!InsertTagFrames(fd, frames, reason)) {
        return false;
    }
    // Writing changes the status change time, so the identity is taken again from the open
    // descriptor.
    identity = IdentityOfDescriptor(fd);
    return true;
}
