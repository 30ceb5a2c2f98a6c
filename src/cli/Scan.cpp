/*
 * Implements the --scan mode: each file is read whole through CMp3Parser, item by item, and every
 * item is tallied into one TScanResult (audio frames, bytes, bitrate range, tags, information
 * frame, lost sync, duration). WriteScanReport turns one result into aligned label lines. RunScan
 * loops over the operands, prints a report per readable file, adds a total, and derives the exit
 * status. Nothing is shared between files except RunScan's running totals. Standard output is
 * flushed before each message to the error stream, so the two stay in order on one terminal.
 */
#include "cli/Scan.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>
#include <fmt/ostream.h>

#include "base/Utf8.h"
#include "mp3/Mp3Parser.h"

namespace {

constexpr const char* kProgram = "korvane-split";

// Reads four bytes big-endian through the parser's header-word reader; the tag fields use the same
// byte order.
std::uint32_t Be32(const std::uint8_t* p)
{
    return ReadHeaderWord(p);
}

// Which information frame the parser recognised, and the frame count it
// carries. Same places as the parser looks: the Xing/Info tag behind the
// Layer III side information, the VBRI tag at byte 36.
void ReadVbrInfo(const TMp3Item& item, TScanResult& result)
{
    // The Xing/Info tag starts after the 4 header bytes and the side information this header
    // implies. For example, side information of 32 bytes puts the tag at byte 36.
    const std::uint32_t tag = 4 + GetSideInfoSize(ReadHeaderWord(item.data));
    // The size is tested before memcmp so a short frame is never read past its end.
    if (item.size >= tag + 4 &&
        (std::memcmp(item.data + tag, "Xing", 4) == 0 || std::memcmp(item.data + tag, "Info", 4) == 0)) {
        result.vbrInfo.assign(reinterpret_cast<const char*>(item.data + tag), 4);
        // Flags at +4; bit 0 says the frame count follows at +8.
        if (item.size >= tag + 12 && (Be32(item.data + tag + 4) & 0x1)) {
            result.vbrInfoFrames = Be32(item.data + tag + 8);
        }
        return;
    }
    // An information frame that is neither Xing nor Info is taken as VBRI. The parser has already
    // classified the item as an information frame.
    result.vbrInfo = "VBRI";
    // Frame count at 36 + 14.
    if (item.size >= 54) {
        // 54 is 50 plus 4: all four bytes of the count must lie inside the frame.
        result.vbrInfoFrames = Be32(item.data + 50);
    }
}

// The raw field is cast to the enum. Any value the switch does not name falls through to "MPEG-?".
const char* VersionName(unsigned version)
{
    switch (static_cast<EMpegVersion>(version)) {
    case EMpeg25: return "MPEG-2.5";
    case EMpeg2: return "MPEG-2";
    case EMpeg1: return "MPEG-1";
    case EMpegVersionReserved: break;
    }
    return "MPEG-?";
}

const char* LayerName(unsigned layer)
{
    switch (static_cast<EMpegLayer>(layer)) {
    case ELayer1: return "Layer I";
    case ELayer2: return "Layer II";
    case ELayer3: return "Layer III";
    case ELayerReserved: break;
    }
    return "Layer ?";
}

// Modes 0 to 2 are named. Every other value, 3 included, reads as mono.
const char* ChannelModeName(std::int32_t mode)
{
    switch (mode) {
    case 0: return "stereo";
    case 1: return "joint stereo";
    case 2: return "dual channel";
    default: return "mono";
    }
}

// The label and its colon are padded to 16 columns so the values line up, e.g. "  Frames:
// 1234".
void Line(std::ostream& out, const char* label, const std::string& value)
{
    fmt::print(out, "  {:<16} {}\n", std::string(label) + ":", value);
}

}  // namespace

// Integer division truncates and hours are not capped. For example, 12,345,678 units give 1234 ms,
// which prints as "0:00:01.234".
std::string FormatDuration(std::int64_t duration)
{
    const std::int64_t ms = duration / 10'000;
    return fmt::format("{}:{:02}:{:02}.{:03}", ms / 3'600'000, ms / 60'000 % 60, ms / 1000 % 60, ms % 1000);
}

int ScanMp3File(const std::filesystem::path& path, TScanResult& result, std::string& error)
{
    // The result is reset first so a reused one carries nothing over from an earlier file.
    result = TScanResult{};
    std::error_code ec;
    // The error_code form keeps a missing path from throwing. A missing file passes both checks
    // below and then fails at the open, where errno names the reason.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) {
        error = std::make_error_code(std::errc::is_a_directory).message();
        return EScanCannotOpen;
    }
    // Refused before it is opened: a pipe would wait for a writer, a device
    // such as /dev/urandom never end.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = "not a regular file";
        return EScanCannotOpen;
    }
    // errno is cleared so a stale value is not reported. If the stream fails without setting
    // errno, EIO is named instead.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::generic_category().message(errno != 0 ? errno : EIO);
        return EScanCannotOpen;
    }
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure; the max clamps that to a size of 0.
    result.fileSize = static_cast<std::uintmax_t>(std::max<std::streamoff>(in.tellg(), 0));

    CMp3Parser parser(in);
    // Counts every byte the parser assigned to an item: audio frames, the information frame and
    // tags. Whatever remains of fileSize is reported as skipped.
    std::uint64_t itemBytes = 0;
    for (;;) {
        TMp3Item item;
        const int rc = parser.ReadFrame(item);
        // End of file and a read error leave the loop before the switch. They appear in the switch
        // only so that it covers every enumerator.
        if (rc == EEndOfFile) {
            break;
        }
        if (rc == EReadError) {
            result.readError = true;
            break;
        }
        switch (static_cast<EReadFrameResult>(rc)) {
        case EFrame:
            // The first frame's raw header word and decoded header are kept for the report. It
            // also seeds both bitrate bounds, so the minimum does not stay at 0.
            if (result.frames == 0) {
                result.firstWord = ReadHeaderWord(item.data);
                result.first = *item.header;
                result.minBitrate = result.maxBitrate = item.header->bitrate;
            }
            ++result.frames;
            result.audioBytes += item.size;
            result.duration += item.header->duration;
            result.minBitrate = std::min(result.minBitrate, item.header->bitrate);
            result.maxBitrate = std::max(result.maxBitrate, item.header->bitrate);
            itemBytes += item.size;
            break;
        case EVbrInfoFrame:
            ReadVbrInfo(item, result);
            itemBytes += item.size;
            break;
        case EId3v1Tag:
            ++result.id3v1Tags;
            itemBytes += item.size;
            break;
        case EId3v2Tag:
            ++result.id3v2Tags;
            result.id3v2Bytes += item.size;
            itemBytes += item.size;
            break;
        // A rejected header counts as lost sync, but its bytes are not added to itemBytes, so they
        // show up as skipped bytes.
        case EInvalidFrame:
            ++result.lostSync;
            break;
        case ESkippedBlock:  // APEv2, Lyrics3 or padding: counted as skipped
        case ENoSync:
        case EEndOfFile:
        case EReadError:
            break;
        }
    }
    // The subtraction never goes below zero: if the items add up to more than the size measured at
    // open, 0 is reported.
    result.skippedBytes = result.fileSize > itemBytes ? result.fileSize - itemBytes : 0;
    if (result.readError) {
        // A read error takes precedence over "no frames", and the result still holds everything
        // read before the failure.
        return EScanReadError;
    }
    return result.frames == 0 ? EScanNoFrames : EScanOk;
}

void WriteScanReport(std::ostream& out, const std::string& name, const TScanResult& r)
{
    fmt::print(out, "{}\n", name);
    Line(out, "Frames", fmt::format("{}", r.frames));
    if (r.frames > 0) {
        const TMpegHeaderFields f = GetMpegHeaderFields(r.firstWord);
        // Version, layer and the protection bit come from the stored raw word, the rest from the
        // decoded header. A clear protection bit means a CRC follows the header, hence ", CRC"
        // when the bit is false.
        Line(out, "First frame",
             fmt::format("{} {}, {} Hz, {} kbit/s, {}{}", VersionName(f.version), LayerName(f.layer),
                         r.first.sampleRate, r.first.bitrate, ChannelModeName(r.first.channelMode),
                         f.protection ? "" : ", CRC"));
        // Equal bounds mean every audio frame had the same bitrate.
        if (r.minBitrate == r.maxBitrate) {
            Line(out, "Bitrate", fmt::format("constant, {} kbit/s", r.minBitrate));
        } else {
            // Average over the audio: bits per second of playing time.
            const auto average = static_cast<std::uint64_t>(
                static_cast<double>(r.audioBytes) * 8 * 10'000'000 / static_cast<double>(r.duration) / 1000 + 0.5);
            // Bytes times 8 give bits. Dividing by the duration in 100 ns units and multiplying by
            // 10^7 gives bits per second, /1000 gives kbit/s, and +0.5 rounds. For example,
            // 1,200,000 bytes over 6×10^9 units (600 s) give 16 kbit/s.
            Line(out, "Bitrate", fmt::format("variable, {}-{} kbit/s, {} kbit/s on average", r.minBitrate,
                                             r.maxBitrate, average));
        }
    } else {
        Line(out, "First frame", "none");
    }
    // An empty name means no information frame was seen. A count of -1 means the tag carried no
    // frame count, so only its name is shown.
    if (r.vbrInfo.empty()) {
        Line(out, "VBR info frame", "none");
    } else if (r.vbrInfoFrames >= 0) {
        Line(out, "VBR info frame", fmt::format("{}, {} frames", r.vbrInfo, r.vbrInfoFrames));
    } else {
        Line(out, "VBR info frame", r.vbrInfo);
    }
    if (r.id3v2Tags == 0) {
        Line(out, "ID3v2 tag", "none");
    } else if (r.id3v2Tags == 1) {
        Line(out, "ID3v2 tag", fmt::format("{} bytes", r.id3v2Bytes));
    } else {
        Line(out, "ID3v2 tag", fmt::format("{} tags, {} bytes", r.id3v2Tags, r.id3v2Bytes));
    }
    Line(out, "ID3v1 tag", r.id3v1Tags == 0 ? "none" : r.id3v1Tags == 1 ? "yes" : fmt::format("{} tags", r.id3v1Tags));
    if (r.lostSync > 0) {
        Line(out, "Skipped bytes", fmt::format("{} (lost sync {} times)", r.skippedBytes, r.lostSync));
    } else {
        Line(out, "Skipped bytes", fmt::format("{}", r.skippedBytes));
    }
    Line(out, "Duration", FormatDuration(r.duration));
}

// Once any file fails the status becomes 1, but every file is still tried.
int RunScan(const std::vector<std::string>& files, std::ostream& out, std::ostream& err)
{
    int status = 0;
    int scanned = 0;
    std::uint64_t totalFrames = 0;
    std::int64_t totalDuration = 0;
    bool firstReport = true;
    for (const std::string& file : files) {
        TScanResult result;
        std::string error;
        const int rc = ScanMp3File(std::filesystem::path(file), result, error);
        // Shown as text: a name that is no UTF-8 reads as Latin-1.
        const std::string shown = ToUtf8(WideFromNative(file));
        // A file that cannot be opened gets only an error line: no report, no separator, and no
        // share of the total.
        if (rc == EScanCannotOpen) {
            // Standard output is flushed first so the message appears after the report lines
            // already printed when both streams share a terminal.
            out.flush();
            fmt::print(err, "{}: cannot open '{}': {}\n", kProgram, shown, error);
            status = 1;
            continue;
        }
        if (!firstReport) {
            out << '\n';
        }
        firstReport = false;
        WriteScanReport(out, shown, result);
        // The count includes files with a read error or no frames. Their partial frames and
        // duration go into the total too.
        ++scanned;
        totalFrames += result.frames;
        totalDuration += result.duration;
        if (rc == EScanReadError) {
            out.flush();
            fmt::print(err, "{}: read error in '{}' after {} frames\n", kProgram, shown, result.frames);
            status = 1;
        } else if (rc == EScanNoFrames) {
            out.flush();
            fmt::print(err, "{}: no MPEG audio frame found in '{}'\n", kProgram, shown);
            status = 1;
        }
    }
    // The total is printed only when more than one report was printed.
    if (scanned > 1) {
        fmt::print(out, "\nTotal: {} files, {} frames, {}\n", scanned, totalFrames, FormatDuration(totalDuration));
    }
    return status;
}
