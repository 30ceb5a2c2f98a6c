/*
 * Reads a source MP3 file frame by frame with CMp3Parser and gathers its frame count, duration,
 * audio bytes, bitrate range and first-frame format for the file list. Only regular files are
 * opened. The scan ends on end of file, on a read error, or when the cancel flag is seen.
 */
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
    // Adding half the duration rounds to the nearest value: 4,000,000 bytes over 2,000,000,000
    // units (200 s) give 3.2e11 / 2e9 = 160 kbit/s.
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
    const std::filesystem::path source = PathFromWide(path);
    // Only a regular file is opened: opening a pipe waits for a writer, and
    // a device may never end.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(source, ec);
    if (ec || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) {
        info.result = ESourceCannotOpen;
        // A missing path or a directory comes with no error code, so ENOENT or EISDIR supplies the
        // reason text.
        const int error = ec ? ec.value() : std::filesystem::exists(status) ? EISDIR : ENOENT;
        info.reason = FromUtf8(std::generic_category().message(error));
        return info;
    }
    if (!std::filesystem::is_regular_file(status)) {
        info.result = ESourceNotRegularFile;
        return info;
    }
    // errno is cleared so that an old value is not reported. EACCES is used when the failed open
    // sets none.
    errno = 0;
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        info.result = ESourceCannotOpen;
        info.reason = FromUtf8(std::generic_category().message(errno != 0 ? errno : EACCES));
        return info;
    }
    CMp3Parser parser(in);
    for (;;) {
        if (cancel) {
            info.result = ESourceCancelled;
            return info;
        }
        TMp3Item item;
        const int rc = parser.ReadFrame(item);
        switch (static_cast<EReadFrameResult>(rc)) {
        case EFrame:
            // The first frame sets the bitrate range and fixes the reported format; later frames
            // can only widen the range.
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
        // These are passed over, so the parser keeps searching through garbage.
        case EInvalidFrame:
        case ENoSync:
            break;
        case EEndOfFile:
            info.result = info.frames == 0 ? ESourceNoAudio : ESourceScanOk;
            return info;
        case EReadError:
            info.result = ESourceReadError;
            // The parser gives no system code, so the reason is the generic EIO text.
            info.reason = FromUtf8(std::generic_category().message(EIO));
            return info;
        }
    }
}
