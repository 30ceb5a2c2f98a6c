#include "engine/ReplayGainTags.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include <fmt/format.h>

#include "base/Log.h"
#include "base/Utf8.h"

namespace {

constexpr std::size_t kHeaderSize = 10;
constexpr std::size_t kFrameHeaderSize = 10;
// Room left behind the frames of a tag that is written anew.
constexpr std::size_t kPaddingSize = 200;

void PutBe32(std::string& out, std::size_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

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

std::string TagHeader(std::size_t size)
{
    std::string header("ID3\x03\x00\x00", 6);
    for (int shift = 21; shift >= 0; shift -= 7) {
        header.push_back(static_cast<char>((size >> shift) & 0x7F));
    }
    return header;
}

} // namespace

std::string RenderReplayGainFrames(const TReplayGainValues& v)
{
    return TxxxFrame("REPLAYGAIN_TRACK_GAIN", fmt::format("{:+.2f} dB", v.trackGainDb)) +
           TxxxFrame("REPLAYGAIN_TRACK_PEAK", fmt::format("{:.6f}", v.trackPeak)) +
           TxxxFrame("REPLAYGAIN_ALBUM_GAIN", fmt::format("{:+.2f} dB", v.albumGainDb)) +
           TxxxFrame("REPLAYGAIN_ALBUM_PEAK", fmt::format("{:.6f}", v.albumPeak));
}

bool WriteReplayGainTags(const std::wstring& path, const TReplayGainValues& values)
{
    const std::string frames = RenderReplayGainFrames(values);
    const std::filesystem::path file = PathFromWide(path);
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!io) {
        LogWarn(L"ReplayGain: could not open {}", path);
        return false;
    }
    // The tag as it stands: its size and where its frames end.
    std::size_t tagEnd = 0;
    std::string area;  // the frames, without padding
    unsigned char header[kHeaderSize] = {};
    if (io.read(reinterpret_cast<char*>(header), kHeaderSize) && header[0] == 'I' && header[1] == 'D' &&
        header[2] == '3' && header[3] == 3 && header[5] == 0) {
        tagEnd = kHeaderSize + ((std::size_t{header[6]} & 0x7F) << 21 | (std::size_t{header[7]} & 0x7F) << 14 |
                                (std::size_t{header[8]} & 0x7F) << 7 | (header[9] & 0x7F));
        area.resize(tagEnd - kHeaderSize);
        if (!io.read(area.data(), static_cast<std::streamsize>(area.size()))) {
            LogWarn(L"ReplayGain: the ID3v2 tag of {} is cut off", path);
            return false;
        }
        std::size_t at = 0;
        while (at + kFrameHeaderSize <= area.size() && area[at] != '\0') {
            const auto* f = reinterpret_cast<const unsigned char*>(area.data() + at);
            at += kFrameHeaderSize + (std::size_t{f[4]} << 24 | std::size_t{f[5]} << 16 | std::size_t{f[6]} << 8 | f[7]);
        }
        if (at > area.size()) {
            LogWarn(L"ReplayGain: the ID3v2 tag of {} is damaged", path);
            return false;
        }
        area.resize(at);
    }
    io.clear();

    if (tagEnd != 0 && area.size() + frames.size() <= tagEnd - kHeaderSize) {
        std::string rewritten = frames + area;
        rewritten.resize(tagEnd - kHeaderSize, '\0');
        io.seekp(static_cast<std::streamoff>(kHeaderSize));
        io.write(rewritten.data(), static_cast<std::streamsize>(rewritten.size()));
        io.flush();
        if (!io) {
            LogWarn(L"ReplayGain: could not write the tag of {}", path);
            return false;
        }
        return true;
    }

    // A tag of its own size: the file is copied behind it.
    std::string tag = frames + area;
    tag.resize(tag.size() + kPaddingSize, '\0');
    tag = TagHeader(tag.size()) + tag;
    const std::filesystem::path temporary = file.string() + ".rg-part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(tag.data(), static_cast<std::streamsize>(tag.size()));
        io.seekg(static_cast<std::streamoff>(tagEnd));
        std::vector<char> buffer(1 << 16);
        while (io.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || io.gcount() > 0) {
            out.write(buffer.data(), io.gcount());
        }
        out.flush();
        if (!out || io.bad()) {
            out.close();
            std::remove(temporary.c_str());
            LogWarn(L"ReplayGain: could not write {}", path);
            return false;
        }
    }
    io.close();
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!synced || std::rename(temporary.c_str(), file.c_str()) != 0) {
        std::remove(temporary.c_str());
        LogWarn(L"ReplayGain: could not replace {}", path);
        return false;
    }
    return true;
}
