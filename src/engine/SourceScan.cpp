#include "engine/SourceScan.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/Utf8.h"
#include "mp3/Mp3Parser.h"

std::uint32_t TSourceInfo::AverageBitrate() const
{
    if (duration <= 0) {
        return 0;
    }
    // bytes * 8 bits / (duration / 10^7 s) / 1000 = bytes * 80000 / duration.
    return static_cast<std::uint32_t>((audioBytes * 80000 + static_cast<std::uint64_t>(duration) / 2) /
                                      static_cast<std::uint64_t>(duration));
}

TSourceInfo ScanSourceFile(const std::wstring& path, const std::atomic<bool>& cancel)
{
    TSourceInfo info;
    errno = 0;
    std::ifstream in(PathFromWide(path), std::ios::binary);
    std::error_code ec;
    if (!in || std::filesystem::is_directory(PathFromWide(path), ec)) {
        info.result = ESourceCannotOpen;
        const int error = !in ? (errno != 0 ? errno : ENOENT) : EISDIR;
        info.reason = FromUtf8(std::generic_category().message(error));
        return info;
    }
    CMp3Parser parser(in);
    std::uint64_t before = 0;  // bytes before the first frame, tags not counted
    for (;;) {
        if (cancel) {
            info.result = ESourceCancelled;
            return info;
        }
        TMp3Item item;
        const int rc = parser.ReadFrame(item);
        switch (static_cast<EReadFrameResult>(rc)) {
        case EFrame:
            if (info.frames == 0) {
                info.minBitrate = info.maxBitrate = item.header->bitrate;
                info.sampleRate = item.header->sampleRate;
                info.channelMode = item.header->channelMode;
            }
            ++info.frames;
            info.audioBytes += item.size;
            info.duration += item.header->duration;
            info.minBitrate = std::min(info.minBitrate, item.header->bitrate);
            info.maxBitrate = std::max(info.maxBitrate, item.header->bitrate);
            break;
        case EVbrInfoFrame:
        case EId3v1Tag:
        case EId3v2Tag:
        case ESkippedBlock:
            break;
        case EInvalidFrame:
        case ENoSync:
            if (info.frames == 0 && ++before > kNoAudioLimit) {
                info.result = ESourceNoAudio;
                return info;
            }
            break;
        case EEndOfFile:
            info.result = info.frames == 0 ? ESourceNoAudio : ESourceScanOk;
            return info;
        case EReadError:
            info.result = ESourceReadError;
            return info;
        }
    }
}
