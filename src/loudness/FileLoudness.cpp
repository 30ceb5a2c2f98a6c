#include "loudness/FileLoudness.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <memory>

#include <mpg123.h>

#include "base/Log.h"
#include "base/Utf8.h"
#include "loudness/LoudnessMeter.h"

namespace {

// The output rates allowed: libmpg123 tries the source rate, then half and
// a quarter of it, and takes the first allowed. So 44.1 kHz decodes at a
// quarter, 48 kHz at a quarter (12 kHz), 32 kHz at a half (16 kHz), 22.05
// and 24 kHz at a half, 16, 12, 11.025 and 8 kHz whole: never below 11,025 Hz
// where the source is above it (speech keeps hardly any energy above 5.5 kHz
// that K-weighting would count).
constexpr std::array<long, 4> kAnalysisRates = {8000, 11025, 12000, 16000};

constexpr long kPreframes = 6;

// 10^(1.5 / 20): one gain step.
constexpr double kSampledPeakMargin = 1.1885022274370185;

struct THandleDeleter {
    void operator()(mpg123_handle* h) const
    {
        mpg123_close(h);
        mpg123_delete(h);
    }
};
using THandle = std::unique_ptr<mpg123_handle, THandleDeleter>;

struct TFd {
    int fd = -1;
    ~TFd()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// libmpg123 reads through these, with an offset of its own, so the
// descriptor's offset stays where its writer left it.
struct TReader {
    int fd = -1;
    off_t offset = 0;
};

ssize_t ReadAt(void* handle, void* buffer, size_t count)
{
    auto* r = static_cast<TReader*>(handle);
    for (;;) {
        const ssize_t n = ::pread(r->fd, buffer, count, r->offset);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n > 0) {
            r->offset += n;
        }
        return n;
    }
}

off_t SeekTo(void* handle, off_t offset, int whence)
{
    auto* r = static_cast<TReader*>(handle);
    off_t base = 0;
    if (whence == SEEK_CUR) {
        base = r->offset;
    } else if (whence == SEEK_END) {
        struct stat st = {};
        if (::fstat(r->fd, &st) != 0) {
            return -1;
        }
        base = st.st_size;
    } else if (whence != SEEK_SET) {
        return -1;
    }
    if (base + offset < 0) {
        return -1;
    }
    r->offset = base + offset;
    return r->offset;
}

// A handle reading the file through `reader`, float output at the analysis
// rates, mono or stereo as the source.
THandle OpenDecoder(TReader& reader)
{
    static const bool initialised = [] {
        mpg123_init();  // a no-op since libmpg123 1.27; older ones need it once
        return true;
    }();
    (void)initialised;
    int error = MPG123_OK;
    THandle h(mpg123_new(nullptr, &error));
    if (!h) {
        return nullptr;
    }
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Frames decoded and dropped ahead of a window: the bytes its first
    // frames borrow (main_data_begin: up to 511 bytes, five frames of 8
    // kbit/s MPEG-2.5) and the overlap of the synthesis.
    mpg123_param(h.get(), MPG123_PREFRAMES, kPreframes, 0);
    mpg123_format_none(h.get());
    for (const long rate : kAnalysisRates) {
        mpg123_format(h.get(), rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    }
    if (mpg123_replace_reader_handle(h.get(), ReadAt, SeekTo, nullptr) != MPG123_OK ||
        mpg123_open_handle(h.get(), &reader) != MPG123_OK) {
        return nullptr;
    }
    return h;
}

// Tells the measure's progress by the frame the decoder stands at, each
// time it has passed another hundredth of the file.
class CProgressTeller {
public:
    CProgressTeller(const TMeasureProgress* progress, off_t totalFrames) : progress(progress), total(totalFrames) {}

    void Tell(mpg123_handle* h)
    {
        if (progress == nullptr || total <= 0) {
            return;
        }
        const double share = std::min(1.0, static_cast<double>(mpg123_tellframe(h)) / static_cast<double>(total));
        if (share >= told + 0.01) {
            told = share;
            (*progress)(share);
        }
    }

    void Start()
    {
        if (progress != nullptr) {
            (*progress)(0);
        }
    }

private:
    const TMeasureProgress* progress;
    off_t total;
    double told = 0;
};

// Decodes from where the handle stands into the meter until `samples`
// samples per channel (0: to the end of the stream).
enum EDecodeEnd { EDecodedAll, EDecodedEnd, EDecodeBroken, EDecodeCancelled };
EDecodeEnd DecodeInto(mpg123_handle* h, CLoudnessMeter& meter, long& rate, int& channels, std::size_t samples,
                      const std::atomic<bool>* cancel, bool& decoded, const std::wstring& name,
                      CProgressTeller& teller)
{
    std::array<float, 4608> buffer{};
    std::size_t done = 0;
    for (;;) {
        if (cancel != nullptr && *cancel) {
            return EDecodeCancelled;
        }
        std::size_t bytes = 0;
        std::size_t want = sizeof buffer;
        if (samples != 0 && channels > 0) {
            want = std::min(want, (samples - done) * sizeof(float) * static_cast<std::size_t>(channels));
        }
        const int r = mpg123_read(h, buffer.data(), want, &bytes);
        teller.Tell(h);
        if (bytes > 0 && channels > 0) {
            decoded = true;
            const std::size_t frames = bytes / sizeof(float) / static_cast<std::size_t>(channels);
            meter.Add(buffer.data(), frames);
            done += frames;
        }
        if (r == MPG123_NEW_FORMAT) {
            int encoding = 0;
            mpg123_getformat(h, &rate, &channels, &encoding);
            meter.SetFormat(static_cast<unsigned>(rate), static_cast<unsigned>(channels));
            continue;
        }
        if (r == MPG123_DONE) {
            return EDecodedEnd;
        }
        if (r != MPG123_OK) {
            // A broken frame ends the measure; what was decoded counts.
            LogWarn(L"Loudness: Decoding {} stopped: {}", name, FromUtf8(mpg123_strerror(h)));
            return EDecodeBroken;
        }
        if (samples != 0 && done >= samples) {
            return EDecodedAll;
        }
    }
}

} // namespace

TFileLoudness MeasureDescriptorLoudness(int fd, const std::wstring& name, const std::atomic<bool>* cancel,
                                        bool keepBlocks, const TLoudnessSampling* sampling,
                                        const TMeasureProgress* progress)
{
    TFileLoudness out;
    TReader reader{fd, 0};
    THandle h = OpenDecoder(reader);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (!h || mpg123_getformat(h.get(), &rate, &channels, &encoding) != MPG123_OK) {
        LogWarn(L"Loudness: No audio frame found in {}", name);
        out.result = EMeasureNoAudio;
        return out;
    }
    mpg123_frameinfo info{};
    if (mpg123_info(h.get(), &info) == MPG123_OK) {
        out.layer = info.layer;
    }
    CLoudnessMeter meter;
    meter.SetFormat(static_cast<unsigned>(rate), static_cast<unsigned>(channels));
    bool decoded = false;

    // Windows only for a file whose length is known and long enough.
    const double frameSeconds = mpg123_tpf(h.get());
    const off_t totalFrames = mpg123_framelength(h.get());
    const double seconds = static_cast<double>(totalFrames) * frameSeconds;
    const bool windows = sampling != nullptr && frameSeconds > 0 && totalFrames > 0 &&
                         seconds > sampling->wholeUpToSeconds && sampling->windowSeconds > 0 &&
                         sampling->decodedSeconds > sampling->windowSeconds && seconds > sampling->decodedSeconds;
    EDecodeEnd end = EDecodedAll;
    CProgressTeller teller(progress, totalFrames);
    teller.Start();
    if (!windows) {
        end = DecodeInto(h.get(), meter, rate, channels, 0, cancel, decoded, name, teller);
        out.decodedShare = 1;
    } else {
        const double window = sampling->windowSeconds;
        const double periodSeconds = seconds * window / sampling->decodedSeconds;
        const auto period = std::max<off_t>(1, static_cast<off_t>(std::lround(periodSeconds / frameSeconds)));
        const auto windowFrames = static_cast<off_t>(std::ceil(window / frameSeconds));
        // Each window starts at a place of its period drawn anew (the same
        // for every measure of the file): a recording that repeats itself
        // in step with the period is not measured on the same part of each
        // repetition.
        std::uint32_t draw = 0x2545F491u;
        off_t windowsDecoded = 0;
        for (off_t periodStart = 0; periodStart < totalFrames && end == EDecodedAll; periodStart += period) {
            draw = draw * 1664525u + 1013904223u;
            const off_t slack = std::max<off_t>(0, period - windowFrames);
            const off_t start = periodStart + static_cast<off_t>((draw >> 8) % static_cast<std::uint32_t>(slack + 1));
            if (start >= totalFrames) {
                break;
            }
            if (start != 0) {
                if (mpg123_seek_frame(h.get(), start, SEEK_SET) < 0) {
                    break;
                }
                meter.Break();
            }
            const auto samples = static_cast<std::size_t>(window * static_cast<double>(rate));
            end = DecodeInto(h.get(), meter, rate, channels, samples, cancel, decoded, name, teller);
            ++windowsDecoded;
        }
        out.decodedShare = std::min(1.0, static_cast<double>(windowsDecoded) * window /
                                             (static_cast<double>(totalFrames) * frameSeconds));
    }
    if (end == EDecodeCancelled) {
        out.result = EMeasureCancelled;
        return out;
    }
    if (!decoded) {
        out.result = EMeasureNoAudio;
        return out;
    }
    out.integratedLufs = meter.IntegratedLoudness();
    out.peak = meter.SamplePeak();
    out.peakBound = out.decodedShare < 1 ? out.peak * kSampledPeakMargin : out.peak;
    if (keepBlocks) {
        out.blockPowers = meter.BlockPowers();
    }
    LogInfo(L"Loudness: {} has {:.1f} LUFS, peak {:.3f} ({:.0f}% decoded)", name, out.integratedLufs, out.peak,
            out.decodedShare * 100);
    return out;
}

bool ReadFileStamp(const std::wstring& path, TFileStamp& stamp)
{
    struct stat st = {};
    if (::stat(PathFromWide(path).c_str(), &st) != 0) {
        return false;
    }
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return true;
}

TFileLoudness MeasureFileLoudness(const std::wstring& path, const std::atomic<bool>* cancel, bool keepBlocks,
                                  const TLoudnessSampling* sampling, const TMeasureProgress* progress)
{
    TFd file;
    file.fd = ::open(PathFromWide(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (file.fd < 0) {
        LogError(L"Loudness: Could not open {}", path);
        TFileLoudness out;
        out.result = EMeasureOpenError;
        return out;
    }
    return MeasureDescriptorLoudness(file.fd, path, cancel, keepBlocks, sampling, progress);
}
