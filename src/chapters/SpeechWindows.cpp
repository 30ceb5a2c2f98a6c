/*
 * Reads one MP3 file once from its start, frame by frame through CMp3Parser, and decodes only the
 * frames inside or just before each requested window. ReadSpeechWindows keeps the running frame
 * time, restarts the decoder a lead-in ahead of each window's start, drops the samples of frames
 * before the start and hands the collected samples to `take` once the time reaches the window's
 * end. CWindowDecoder wraps an mpg123 handle in feed mode, set up to return 16 kHz mono signed
 * 16-bit samples.
 */
#include "chapters/SpeechWindows.h"

#include <fstream>

#include <mpg123.h>

#include "base/Log.h"
#include "base/Utf8.h"
#include "mp3/Mp3Parser.h"

namespace {

// Frames fed before a window and dropped: what a frame may borrow from the
// bit reservoir (511 bytes) and the filter bank's overlap settle within
// this time at any bitrate the parser accepts for speech.
constexpr std::uint64_t kLeadIn = 150 * 10'000ull;  // 100 ns units

// Owns one mpg123 handle; a null handle marks a failed setup, which IsReady reports before any
// Restart or Feed.
class CWindowDecoder {
public:
    CWindowDecoder()
    {
        // When mpg123_init fails, no handle is made and its error code is the one logged.
        int rc = mpg123_init();
        if (rc == MPG123_OK) handle = mpg123_new(nullptr, &rc);
        if (handle == nullptr) {
            LogError(L"Chapters: Error opening decoder (MPG123ERR={})", rc);
            return;
        }
        // NO_READAHEAD lets each fed frame decode at once and MONO_MIX folds stereo into one
        // channel; FORCE_RATE makes the library resample to kSpeechSampleRate.
        rc = mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_NO_READAHEAD | MPG123_MONO_MIX | MPG123_QUIET, 0.0);
        if (rc == MPG123_OK) rc = mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
        if (rc == MPG123_OK) rc = mpg123_param(handle, MPG123_FORCE_RATE, kSpeechSampleRate, 0.0);
        // Clearing every accepted format first leaves 16 kHz mono signed 16-bit as the only
        // output.
        if (rc == MPG123_OK) rc = mpg123_format_none(handle);
        if (rc == MPG123_OK) rc = mpg123_format(handle, kSpeechSampleRate, MPG123_MONO, MPG123_ENC_SIGNED_16);
        if (rc != MPG123_OK) {
            LogError(L"Chapters: Error setting up the 16 kHz decoder (MPG123ERR={})", rc);
            mpg123_delete(handle);
            handle = nullptr;
        }
    }
    ~CWindowDecoder() { mpg123_delete(handle); }
    CWindowDecoder(const CWindowDecoder&) = delete;
    CWindowDecoder& operator=(const CWindowDecoder&) = delete;

    bool IsReady() const { return handle != nullptr; }

    // A new stream: the frames fed next start afresh.
    void Restart()
    {
        // Closing and reopening the feed drops buffered input and decoder state, so a window does
        // not carry on from frames fed for the one before.
        mpg123_close(handle);
        mpg123_open_feed(handle);
    }

    // Decodes one frame; its samples are appended when `keep`.
    void Feed(const std::uint8_t* data, std::size_t size, bool keep, std::vector<std::int16_t>& out)
    {
        // A feed error resets the stream and loses this frame's samples; decoding goes on with the
        // next frame fed.
        if (mpg123_feed(handle, data, size) != MPG123_OK) {
            Restart();
            return;
        }
        // At most 16 decode calls per fed frame; the loop normally ends on NEED_MORE once the
        // frame's data is used up, and NEW_FORMAT carries no samples, so it is passed over.
        for (int call = 0; call < 16; ++call) {
            off_t number = 0;
            unsigned char* pcm = nullptr;
            std::size_t bytes = 0;
            const int rc = mpg123_decode_frame(handle, &number, &pcm, &bytes);
            if (rc == MPG123_OK) {
                if (keep) {
                    const auto* samples = reinterpret_cast<const std::int16_t*>(pcm);
                    // `bytes` counts bytes of 16-bit samples, so half of it is the number of
                    // samples.
                    out.insert(out.end(), samples, samples + bytes / 2);
                }
            } else if (rc != MPG123_NEW_FORMAT) {
                if (rc != MPG123_NEED_MORE) Restart();
                return;
            }
        }
    }

private:
    mpg123_handle* handle = nullptr;
};

} // namespace

bool ReadSpeechWindows(const std::wstring& path, const std::vector<TSpeechWindow>& windows,
                       const std::function<void(std::size_t index, const std::vector<std::int16_t>& samples)>& take,
                       const std::atomic<bool>* cancel)
{
    if (windows.empty()) {
        return true;
    }
    std::ifstream input(PathFromWide(path), std::ios::binary);
    if (!input) {
        LogError(L"Chapters: Could not open {}", path);
        return false;
    }
    CWindowDecoder decoder;
    if (!decoder.IsReady()) {
        return false;
    }
    CMp3Parser parser(input);
    TMp3Item item;
    std::uint64_t time = 0;  // 100 ns, start of the frame at hand
    std::size_t next = 0;
    bool feeding = false;
    std::vector<std::int16_t> samples;
    bool readError = false;
    while (next < windows.size()) {
        if (cancel != nullptr && *cancel) {
            return false;
        }
        const int answer = parser.ReadFrame(item);
        if (answer == EEndOfFile || answer == EReadError) {
            readError = answer == EReadError;
            break;
        }
        if (answer != EFrame || item.header == nullptr) {
            continue;
        }
        // Window bounds are turned from ms into 100 ns units to match the frame durations.
        const std::uint64_t start = std::uint64_t{windows[next].startMs} * 10'000;
        const std::uint64_t end = std::uint64_t{windows[next].endMs} * 10'000;
        // Feeding starts with the first frame that begins within kLeadIn (150 ms) of the window;
        // e.g. a window at 10,000 ms feeds frames from about 9,850 ms on, and keeps only those
        // starting at 10,000 ms or later.
        if (!feeding && time + kLeadIn >= start) {
            feeding = true;
            decoder.Restart();
            samples.clear();
        }
        if (feeding) {
            decoder.Feed(item.data, item.size, time >= start, samples);
        }
        time += item.header->duration;
        // A window closes with the first frame that reaches its end, so its samples can run up to
        // one frame past endMs.
        if (feeding && time >= end) {
            take(next, samples);
            feeding = false;
            ++next;
        }
    }
    // A window still open when the file ends or a read fails is handed over with what was decoded;
    // windows not yet begun get no call.
    if (feeding) {
        take(next, samples);
    }
    // Reaching the end of the file before all windows is not an error here; only a read error
    // gives false.
    return !readError;
}
