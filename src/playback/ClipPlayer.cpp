/*
 * Plays a stretch of a book's MP3 files on a worker thread started by Play: frames are decoded
 * with libmpg123 and the PCM is written through libout123. PlayNow reads each source frame by
 * frame with CMp3Parser, advancing one time counter across all files. Frames before the clip are
 * kept as priming; at the first frame inside the clip, a fresh CStream decodes them into a
 * discarding sink. COutput starts the device only when the first PCM arrives, using that PCM's
 * rate and channels. Stop sets an atomic flag that the decode and output loops poll, then joins
 * the thread.
 */
#include "playback/ClipPlayer.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <fstream>

#include <mpg123.h>
#include <out123.h>

#include "base/Log.h"
#include "base/Utf8.h"
#include "mp3/Mp3Parser.h"

namespace {

// The output is fed in pieces of about 50 ms (44.1 kHz stereo, 16-bit), so
// that Stop is obeyed within that time.
constexpr std::size_t kOutputPiece = 8192;

// libmpg123 settings: each fed frame is decoded at once (NO_READAHEAD), so
// the sound of a priming frame can be told from the clip's; the parser alone
// decides where frames are (NO_RESYNC); the encoder delay and padding stay
// (GAPLESS off), as the analysis counts them; failures are ours to log.
constexpr long kAddFlags = MPG123_NO_READAHEAD | MPG123_NO_RESYNC | MPG123_QUIET;
constexpr long kRemoveFlags = MPG123_GAPLESS;

// One decoding stream over one source file.
class CStream {
public:
    CStream() = default;
    ~CStream() { mpg123_delete(handle); }
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;

    bool Open()
    {
        // As a function-local static, the library init runs only once even across threads, and
        // every later Open reuses its result.
        static const int init = mpg123_init();  // a no-op since libmpg123 1.27
        int rc = init;
        if (rc == MPG123_OK) {
            handle = mpg123_new(nullptr, &rc);
        }
        if (handle == nullptr) {
            LogError(L"Playback: Error opening decoder (MPG123ERR={})", rc);
            return false;
        }
        rc = mpg123_param(handle, MPG123_ADD_FLAGS, kAddFlags, 0.0);
        if (rc == MPG123_OK) rc = mpg123_param(handle, MPG123_REMOVE_FLAGS, kRemoveFlags, 0.0);
        // Every rate, mono or stereo as the source has it, 16-bit signed.
        if (rc == MPG123_OK) rc = mpg123_format_none(handle);
        const long* rates = nullptr;
        std::size_t rateCount = 0;
        // With all formats cleared, allowing each listed rate in mono and stereo makes the decoded
        // PCM keep the source's rate and channel count, in 16-bit samples.
        mpg123_rates(&rates, &rateCount);
        for (std::size_t i = 0; i < rateCount && rc == MPG123_OK; ++i) {
            rc = mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        }
        if (rc == MPG123_OK) rc = mpg123_open_feed(handle);
        if (rc != MPG123_OK) {
            LogError(L"Playback: Error setting up the decoder (MPG123ERR={})", rc);
            return false;
        }
        return true;
    }

    // Feeds one whole frame and hands its PCM to `sink` (pcm, bytes, rate,
    // channels). A frame the library refuses is skipped with a fresh stream.
    template <typename Sink>
    bool Decode(const std::uint8_t* frame, std::size_t size, Sink&& sink)
    {
        if (mpg123_feed(handle, frame, size) != MPG123_OK) {
            return Restart();
        }
        // Allows at most 16 decode calls per fed frame. A frame still not exhausted after that is
        // handled like an error and the stream is reset.
        for (int call = 0; call < 16; ++call) {
            off_t number = 0;
            unsigned char* pcm = nullptr;
            std::size_t bytes = 0;
            const int rc = mpg123_decode_frame(handle, &number, &pcm, &bytes);
            if (rc == MPG123_NEW_FORMAT) {
                int encoding = 0;
                // The format is remembered here and passed with every later piece of PCM, so
                // COutput can restart when it changes.
                mpg123_getformat(handle, &rate, &channels, &encoding);
                continue;
            }
            if (rc == MPG123_OK) {
                if (bytes > 0 && !sink(pcm, bytes, rate, channels)) {
                    return false;
                }
                continue;
            }
            if (rc == MPG123_NEED_MORE) {
                return true;
            }
            LogWarn(L"Playback: Frame decoding error (MPG123ERR={})", mpg123_errcode(handle));
            return Restart();
        }
        return Restart();
    }

private:
    // Reopening the feed drops everything the decoder held. Decode returns whether the reopen
    // worked, so a refused frame is skipped and the clip goes on.
    bool Restart() { return mpg123_open_feed(handle) == MPG123_OK; }

    mpg123_handle* handle = nullptr;
    long rate = 0;
    int channels = 0;
};

// The output device, started lazily in the format of the first sound.
class COutput {
public:
    // Holds choice by reference, so choice must outlive this object. PlayNow passes the player's
    // member, and ProbeOutput passes its parameter.
    explicit COutput(const TAudioOutput& choice) : choice(choice) {}
    ~COutput() { out123_del(handle); }
    COutput(const COutput&) = delete;
    COutput& operator=(const COutput&) = delete;

    bool Open()
    {
        handle = out123_new();
        if (handle == nullptr) {
            return false;
        }
        out123_param2(handle, OUT123_FLAGS, OUT123_QUIET, 0.0, nullptr);
        const char* device = choice.device.empty() ? nullptr : choice.device.c_str();
        if (out123_open(handle, choice.driver.c_str(), device) != OUT123_OK) {
            LogWarn(L"Playback: No sound output ({})", FromUtf8(out123_strerror(handle)));
            return false;
        }
        return true;
    }

    // Starts (or restarts) the output in this format; false on failure.
    bool Format(long newRate, int newChannels)
    {
        if (started && newRate == rate && newChannels == channels) {
            return true;
        }
        // Drains before stopping, so sound already queued in the old format is heard rather than
        // cut off.
        if (started) {
            out123_drain(handle);
            out123_stop(handle);
        }
        started = out123_start(handle, newRate, newChannels, MPG123_ENC_SIGNED_16) == OUT123_OK;
        // Stored even on failure. started stays false, so the next call tries to start the output
        // again.
        rate = newRate;
        channels = newChannels;
        if (!started) {
            LogError(L"Playback: Output refused {} Hz, {} channels ({})", newRate, newChannels,
                     FromUtf8(out123_strerror(handle)));
        }
        return started;
    }

    bool Play(unsigned char* pcm, std::size_t bytes)
    {
        return out123_play(handle, pcm, bytes) == bytes;
    }

    void Finish(bool drop)
    {
        if (started) {
            if (drop) {
                out123_drop(handle);
            } else {
                out123_drain(handle);
            }
            out123_stop(handle);
        }
        out123_close(handle);
    }

private:
    const TAudioOutput& choice;
    out123_handle* handle = nullptr;
    bool started = false;
    long rate = 0;
    int channels = 0;
};

} // namespace

CClipPlayer::CClipPlayer(TAudioOutput output) : output(std::move(output)) {}

CClipPlayer::~CClipPlayer()
{
    Stop();
}

bool CClipPlayer::ProbeOutput(const TAudioOutput& choice)
{
    COutput probe(choice);
    // Format is also needed because Open does not start the device. Finish runs even after a
    // failed Open.
    const bool works = probe.Open() && probe.Format(44100, 2);
    probe.Finish(true);
    return works;
}

void CClipPlayer::Play(TClip clip, TFinished finished)
{
    // Joins any earlier worker first, because assigning to a joinable std::thread would terminate
    // the program. That worker's callback still runs with its own result.
    Stop();
    // Set before the thread starts, so IsPlaying is true as soon as Play returns.
    playing = true;
    worker = std::thread([this, clip = std::move(clip), finished = std::move(finished)] {
        const int result = PlayNow(clip);
        // Cleared before the callback, so the callback sees the player idle.
        playing = false;
        if (finished) {
            finished(result);
        }
    });
}

void CClipPlayer::Stop()
{
    if (worker.joinable()) {
        stopRequested = true;
        worker.join();
    }
    // Reset after the join, and also when no worker ran, so the next clip is not stopped at once.
    stopRequested = false;
}

int CClipPlayer::PlayNow(const TClip& clip)
{
    position = clip.from;
    COutput out(output);
    if (!out.Open()) {
        out.Finish(true);
        return EPlayNoOutput;
    }

    int result = EPlayOk;
    bool played = false;
    std::uint64_t time = 0;  // start of the next frame on the book's time line
    bool pastClip = false;
    // Hands the clip's sound to the output in pieces; false ends the clip.
    auto toOutput = [&](unsigned char* pcm, std::size_t bytes, long rate, int channels) {
        if (!out.Format(rate, channels)) {
            result = EPlayOutputError;
            return false;
        }
        for (std::size_t offset = 0; offset < bytes; offset += kOutputPiece) {
            if (stopRequested) {
                result = EPlayStopped;
                return false;
            }
            if (!out.Play(pcm + offset, std::min(kOutputPiece, bytes - offset))) {
                result = EPlayOutputError;
                return false;
            }
        }
        played = true;
        return true;
    };
    // Priming sink: the frames update the decoder's state, and their sound is thrown away.
    auto discard = [](unsigned char*, std::size_t, long, int) { return true; };

    for (const std::wstring& source : clip.sources) {
        if (pastClip || result != EPlayOk) {
            break;
        }
        std::ifstream file(PathFromWide(source), std::ios::binary);
        if (!file) {
            LogError(L"Playback: Could not open {}", source);
            result = EPlayOpenError;
            break;
        }
        // Each source gets a new parser, priming queue and stream, so decoder state never crosses
        // a file boundary, while time does.
        CMp3Parser parser(file);
        // The frames just before the clip, copied, for the priming.
        std::deque<std::vector<std::uint8_t>> priming;
        std::unique_ptr<CStream> stream;
        TMp3Item item;
        for (bool more = true; more && result == EPlayOk;) {
            switch (static_cast<EReadFrameResult>(parser.ReadFrame(item))) {
            case EFrame: {
                const std::uint64_t start = time;
                time += static_cast<std::uint64_t>(item.header->duration);
                // A frame starting before the clip only primes the decoder, and just the last
                // kPrimingFrames are kept. With 20 such frames, frames 5 to 20 remain.
                if (start < clip.from) {
                    priming.emplace_back(item.data, item.data + item.size);
                    if (priming.size() > kPrimingFrames) {
                        priming.pop_front();
                    }
                    break;
                }
                // The first frame starting at or past the clip's end stops this source and,
                // through pastClip, all later ones. With from equal to to, nothing plays.
                if (start >= clip.to) {
                    pastClip = true;
                    more = false;
                    break;
                }
                // The stream is created only at the first frame inside the clip, so a source lying
                // wholly outside the clip is never decoded.
                if (stream == nullptr) {
                    stream = std::make_unique<CStream>();
                    if (!stream->Open()) {
                        result = EPlayDecodeError;
                        break;
                    }
                    for (const auto& frame : priming) {
                        stream->Decode(frame.data(), frame.size(), discard);
                    }
                    priming.clear();
                }
                if (stopRequested) {
                    result = EPlayStopped;
                } else if (stream->Decode(item.data, item.size, toOutput)) {
                    // The end of the frame just handed to the output, read by GetPosition from the
                    // GUI thread.
                    position = time;
                } else if (result == EPlayOk) {
                    result = EPlayDecodeError;
                }
                break;
            }
            // These add nothing to time, as the header describes for tags and the VBR frame.
            case EVbrInfoFrame:
            case EId3v1Tag:
            case EId3v2Tag:
            case EInvalidFrame:
            case ENoSync:
            case ESkippedBlock:
                break;
            case EEndOfFile:
                more = false;
                break;
            case EReadError:
                LogError(L"Playback: Could not read {}", source);
                result = EPlayOpenError;
                break;
            }
        }
    }
    // No sound reached the output, for example because the clip starts after the last frame.
    if (result == EPlayOk && !played) {
        result = EPlayEmpty;
    }
    // On success the output is drained, so the clip's end is heard before returning. On stop or
    // error, the queued sound is dropped.
    out.Finish(result != EPlayOk);
    return result;
}
