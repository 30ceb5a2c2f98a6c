#include "loudness/FileLoudness.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <memory>

#include <mpg123.h>

#include "base/Log.h"
#include "base/Utf8.h"
#include "loudness/LoudnessMeter.h"

namespace {

// The lowest analysis rate: speech keeps hardly any energy above its
// Nyquist frequency of 5.5 kHz that K-weighting would count.
constexpr long kLowestRate = 11025;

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

// A handle on the open file, float output, at the given down-sampling.
THandle OpenDecoder(int fd, int downSample)
{
    int error = MPG123_OK;
    THandle h(mpg123_new(nullptr, &error));
    if (!h) {
        return nullptr;
    }
    mpg123_param(h.get(), MPG123_FLAGS, MPG123_FORCE_FLOAT | MPG123_QUIET, 0);
    mpg123_param(h.get(), MPG123_DOWN_SAMPLE, downSample, 0);
    if (::lseek(fd, 0, SEEK_SET) != 0 || mpg123_open_fd(h.get(), fd) != MPG123_OK) {
        return nullptr;
    }
    return h;
}

} // namespace

int LoudnessDownSampling(long sourceRate)
{
    if (sourceRate / 4 >= kLowestRate) {
        return 2;
    }
    return sourceRate / 2 >= kLowestRate ? 1 : 0;
}

TFileLoudness MeasureFileLoudness(const std::wstring& path, const std::atomic<bool>* cancel, bool keepBlocks)
{
    TFileLoudness out;
    static const bool initialised = [] {
        mpg123_init();  // a no-op since libmpg123 1.27; older ones need it once
        return true;
    }();
    (void)initialised;

    TFd file;
    file.fd = ::open(PathFromWide(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (file.fd < 0) {
        LogError(L"Loudness: Could not open {}", path);
        out.result = EMeasureOpenError;
        return out;
    }
    // The first frame's rate decides the down-sampling.
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    {
        THandle probe = OpenDecoder(file.fd, 0);
        if (!probe || mpg123_getformat(probe.get(), &rate, &channels, &encoding) != MPG123_OK) {
            LogWarn(L"Loudness: No audio frame found in {}", path);
            out.result = EMeasureNoAudio;
            return out;
        }
        mpg123_frameinfo info{};
        if (mpg123_info(probe.get(), &info) == MPG123_OK) {
            out.layer = info.layer;
        }
    }
    THandle h = OpenDecoder(file.fd, LoudnessDownSampling(rate));
    if (!h || mpg123_getformat(h.get(), &rate, &channels, &encoding) != MPG123_OK) {
        out.result = EMeasureNoAudio;
        return out;
    }
    CLoudnessMeter meter;
    meter.SetFormat(static_cast<unsigned>(rate), static_cast<unsigned>(channels));
    std::array<float, 4608> buffer{};
    bool decoded = false;
    for (;;) {
        if (cancel != nullptr && *cancel) {
            out.result = EMeasureCancelled;
            return out;
        }
        std::size_t bytes = 0;
        const int r = mpg123_read(h.get(), buffer.data(), sizeof buffer, &bytes);
        if (bytes > 0 && channels > 0) {
            decoded = true;
            meter.Add(buffer.data(), bytes / sizeof(float) / static_cast<std::size_t>(channels));
        }
        if (r == MPG123_NEW_FORMAT) {
            mpg123_getformat(h.get(), &rate, &channels, &encoding);
            meter.SetFormat(static_cast<unsigned>(rate), static_cast<unsigned>(channels));
            continue;
        }
        if (r == MPG123_DONE) {
            break;
        }
        if (r != MPG123_OK) {
            // A broken frame ends the measure; what was decoded counts.
            LogWarn(L"Loudness: Decoding {} stopped: {}", path, FromUtf8(mpg123_strerror(h.get())));
            break;
        }
    }
    if (!decoded) {
        out.result = EMeasureNoAudio;
        return out;
    }
    out.integratedLufs = meter.IntegratedLoudness();
    out.peak = meter.SamplePeak();
    if (keepBlocks) {
        out.blockPowers = meter.BlockPowers();
    }
    LogInfo(L"Loudness: {} has {:.1f} LUFS, peak {:.3f}", path, out.integratedLufs, out.peak);
    return out;
}
