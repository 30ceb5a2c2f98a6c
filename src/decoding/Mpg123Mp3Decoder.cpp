#include "decoding/Mpg123Mp3Decoder.h"

#include <array>
#include <cstddef>
#include <istream>

#include <mpg123.h>

#include "base/Log.h"
#include "mp3/Mp3Parser.h"

namespace {

// More than this many bytes of junk before the first frame, followed by a
// frame header whose frame is not followed by another: not an MP3 file.
constexpr std::uint32_t kNotMp3JunkLimit = 3000;

// The output formats libmpg123 may pick from. With only these allowed and
// MPG123_DOWN_SAMPLE left at 0, it synthesises each frame at the whole, half
// or quarter source rate, whichever lands on one of them, and mixes stereo to
// mono: exactly the analysis rates of GetAnalysisSampleRate. (Forcing a fixed
// 4:1 down-sampling instead would ask 5512 Hz of a 22,050 Hz MPEG-2 stream.)
constexpr std::array<long, 3> kAnalysisRates = {8000, 11025, 12000};

// libmpg123 settings, each for a reason:
// - MPG123_NO_READAHEAD: a fed frame is decoded at once; otherwise the first
//   frame waits for the next header and every level would belong to the frame
//   before.
// - MPG123_NO_RESYNC: the parser alone decides where frames are; a frame the
//   library cannot take is an error here, not a reason to hunt for a sync
//   word inside our data.
// - MPG123_IGNORE_INFOFRAME: a Xing/Info frame that reaches the library (the
//   parser only reports it as such at the stream's first sync) is decoded as
//   the silent frame it is, not swallowed, so one frame in gives one frame out.
// - MPG123_MONO_MIX: stereo is mixed, (L + R) / 2, before the synthesis (the
//   library would pick that for a mono-only output as well; said here so that
//   a recording with one silent channel is never measured on that one).
// - MPG123_QUIET: failures are ours to log.
// - MPG123_GAPLESS off: gapless playback trims the encoder delay from the
//   first frames and the padding from the last, which would shift the levels
//   against their frames.
constexpr long kAddFlags =
    MPG123_NO_READAHEAD | MPG123_NO_RESYNC | MPG123_IGNORE_INFOFRAME | MPG123_MONO_MIX | MPG123_QUIET;
constexpr long kRemoveFlags = MPG123_GAPLESS;

// The feeder copies each frame into a buffer from its pool; one buffer holds
// the largest frame the parser accepts (2881 bytes), so after the first
// frames no buffer is allocated. Set explicitly: the defaults may change.
constexpr long kFeedPoolSize = 4;
constexpr long kFeedBufferSize = 4096;

// One fed frame gives one frame of PCM, then libmpg123 asks for more. The
// bound only keeps a surprise of the library from hanging the split worker.
constexpr int kMaxDecodeCallsPerFrame = 16;

int InitLibrary()
{
    // A no-op since libmpg123 1.27, required once by older versions.
    static const int result = mpg123_init();
    return result;
}

// Sum of (s - 128)^2 over 8-bit unsigned samples. One frame (at most 1152
// samples) stays far below 2^32.
std::uint32_t SumOfSquares(const unsigned char* pcm, std::size_t count)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int d = int{pcm[i]} - 128;
        sum += static_cast<std::uint32_t>(d * d);
    }
    return sum;
}

} // namespace

class CMpg123Mp3Decoder::impl : public IMp3Decoder {
public:
    impl(std::istream& input, const std::string& mpg123Decoder)
        : m_parser(input), m_decoderName(mpg123Decoder)
    {
    }

    ~impl() override { mpg123_delete(m_handle); }

    impl(const impl&) = delete;
    impl& operator=(const impl&) = delete;

    int Decode(TDecodedFrame& frame, std::uint32_t flags) override;

private:
    int ReadAudioFrame(TDecodedFrame& frame, std::uint32_t flags);
    int SetUp(const TMpegAudioHeader& header);
    int DecodeFrame(bool measure, float& level);
    int CheckOutputFormat(const TMpegAudioHeader& header);
    void RestartStream();

    CMp3Parser m_parser;
    std::string m_decoderName;
    std::uint32_t m_framesRead = 0;  // audio frames the parser returned
    TMp3Item m_item{};               // the parser's last item
    mpg123_handle* m_handle = nullptr;
    bool m_setupTried = false;       // set by the first set-up attempt, never cleared
    std::uint32_t m_sourceRate = 0;  // sample rate of the last frame decoded
};

int CMpg123Mp3Decoder::impl::Decode(TDecodedFrame& frame, std::uint32_t flags)
{
    frame = TDecodedFrame{};
    frame.flags = flags & (EDecodeNoLevel | EDecodeCountOnly);

    // Garbage is searched through: each ENoSync leaves one byte behind, each
    // rejected frame candidate (a sync word inside the garbage) a part of
    // what looked like a frame. A damaged stretch between frames, however
    // long, costs its bytes and nothing else; only before the first frame
    // does the search give up (not an MP3 file).
    const std::uint64_t start = m_parser.Position();
    std::uint32_t skipped = 0;
    int answer = m_parser.ReadFrame(m_item);
    while ((answer == ENoSync || answer == EInvalidFrame) && m_parser.ItemOffset() - start < kMaxSyncRetries) {
        if (answer == EInvalidFrame && m_framesRead == 0 && m_parser.ItemOffset() - start > kNotMp3JunkLimit) {
            break;
        }
        answer = m_parser.ReadFrame(m_item);
    }
    const std::uint64_t garbageAt = start;
    skipped = static_cast<std::uint32_t>(m_parser.ItemOffset() - start);
    const bool searching = answer == ENoSync || answer == EInvalidFrame;
    // A tag the parser passed over without holding it has no bytes here.
    frame.data = searching ? nullptr : m_item.data;
    frame.size = frame.data == nullptr ? 0 : m_item.size;
    frame.bytesConsumed = static_cast<std::uint32_t>(m_parser.Position() - start);

    if (skipped > 0) {
        LogInfo(L"Searched next MP3 frame sync - skipped {} bytes", skipped);
        if (m_framesRead > 0) {
            LogWarn(L"MP3 decoder: {} bytes of garbage at offset {} skipped{}", skipped, garbageAt,
                    answer == EEndOfFile ? L" at the end of the file" : L"");
        }
    }
    if (searching) {
        if (m_framesRead == 0) {
            if (answer == EInvalidFrame) {
                LogError(L"This is not a MP3 file");
            } else {
                LogError(L"Error after {} frames", m_framesRead);
                LogError(L"MP3 decoder: Mp3Parser::ENoSync");
            }
            return EDecodeNoSync;
        }
        // The search goes on at the next call: the caller sees its progress
        // and may cancel between the steps.
        return EDecodeInvalidFrame;
    }

    switch (static_cast<EReadFrameResult>(answer)) {
    case EFrame:
        return ReadAudioFrame(frame, flags);
    case EVbrInfoFrame:
    case EId3v1Tag:
    case EId3v2Tag:
    case ESkippedBlock:
        return EDecodeInvalidFrame;
    case EEndOfFile:
        LogInfo(L"Decoded {} frames", m_framesRead);
        LogInfo(L"MP3 decoder: Mp3Parser::EEndOfFile");
        return EDecodeEndOfFile;
    case EReadError:
        LogError(L"Error after {} frames", m_framesRead);
        LogError(L"MP3 decoder: Mp3Parser::EReadError");
        return EDecodeReadError;
    case EInvalidFrame:  // searched through above
    case ENoSync:
        break;
    }
    LogError(L"Error after {} frames", m_framesRead);
    LogError(L"MP3 decoder: Error code {}", answer);
    return EDecodeNoSync;
}

int CMpg123Mp3Decoder::impl::ReadAudioFrame(TDecodedFrame& frame, std::uint32_t flags)
{
    ++m_framesRead;
    const TMpegAudioHeader& header = *m_item.header;
    // Counting only: the frame's figures without a decoder.
    if ((flags & EDecodeCountOnly) != 0) {
        frame.duration = static_cast<std::uint32_t>(header.duration);
        frame.bitrate = header.bitrate;
        return EDecodeOk;
    }

    if (!m_setupTried) {
        m_setupTried = true;
        if (SetUp(header) != EDecodeOk) {
            LogError(L"MP3 decoder: Error setting up the decoder");
            return EDecodeCodecError;
        }
    }
    if (m_handle == nullptr) {  // the set-up failed for good
        LogError(L"MP3 decoder: Error feeding the frame (no decoder)");
        return EDecodeCodecError;
    }
    if (header.sampleRate != m_sourceRate) {
        if (m_sourceRate != 0) {  // the first rate was logged by the set-up
            LogInfo(L"MP3 decoder: Converting from {} hz to {} hz", header.sampleRate,
                    GetAnalysisSampleRate(header.sampleRate));
        }
        m_sourceRate = header.sampleRate;
    }

    float level = 0.0f;
    const int result = DecodeFrame((flags & EDecodeNoLevel) == 0, level);
    if (result != EDecodeOk) {
        return result;
    }
    frame.duration = static_cast<std::uint32_t>(header.duration);
    frame.bitrate = header.bitrate;
    frame.level = level;
    return EDecodeOk;
}

int CMpg123Mp3Decoder::impl::SetUp(const TMpegAudioHeader& header)
{
    int rc = InitLibrary();
    if (rc != MPG123_OK) {
        LogError(L"MP3 decoder: Error initialising libmpg123 (MPG123ERR={})", rc);
        return EDecodeCodecError;
    }
    m_handle = mpg123_new(m_decoderName.empty() ? nullptr : m_decoderName.c_str(), &rc);
    if (m_handle == nullptr) {
        LogError(L"MP3 decoder: Error opening decoder (MPG123ERR={})", rc);
        return EDecodeCodecError;
    }

    rc = mpg123_param(m_handle, MPG123_ADD_FLAGS, kAddFlags, 0.0);
    if (rc == MPG123_OK) rc = mpg123_param(m_handle, MPG123_REMOVE_FLAGS, kRemoveFlags, 0.0);
    if (rc == MPG123_OK) rc = mpg123_param(m_handle, MPG123_FEEDPOOL, kFeedPoolSize, 0.0);
    if (rc == MPG123_OK) rc = mpg123_param(m_handle, MPG123_FEEDBUFFER, kFeedBufferSize, 0.0);
    if (rc != MPG123_OK) {
        LogError(L"MP3 decoder: Error setting decoder parameters (MPG123ERR={})", rc);
    }
    if (rc == MPG123_OK) {
        rc = mpg123_format_none(m_handle);
        for (const long rate : kAnalysisRates) {
            if (rc == MPG123_OK) rc = mpg123_format(m_handle, rate, MPG123_MONO, MPG123_ENC_UNSIGNED_8);
        }
        if (rc != MPG123_OK) {
            LogError(L"MP3 decoder: Error setting the output format (MPG123ERR={})", rc);
        }
    }
    if (rc == MPG123_OK) {
        LogInfo(L"MP3 decoder: Converting from {} hz to {} hz", header.sampleRate,
                GetAnalysisSampleRate(header.sampleRate));
        m_sourceRate = header.sampleRate;
        rc = mpg123_open_feed(m_handle);
        if (rc != MPG123_OK) {
            LogError(L"MP3 decoder: Error opening stream (MPG123ERR={})", rc);
        }
    }
    if (rc != MPG123_OK) {
        mpg123_delete(m_handle);
        m_handle = nullptr;
        return EDecodeCodecError;
    }
    return EDecodeOk;
}

int CMpg123Mp3Decoder::impl::DecodeFrame(bool measure, float& level)
{
    int rc = mpg123_feed(m_handle, m_item.data, m_item.size);
    if (rc != MPG123_OK) {
        LogError(L"MP3 decoder: Error feeding the frame (MPG123ERR={})", rc);
        RestartStream();
        return EDecodeCodecError;
    }

    std::uint64_t sum = 0;
    std::size_t samples = 0;
    int result = EDecodeOk;
    bool restart = false;
    for (int call = 0;; ++call) {
        if (call == kMaxDecodeCallsPerFrame) {
            rc = MPG123_ERR;
        } else {
            off_t frameNumber = 0;
            unsigned char* pcm = nullptr;
            std::size_t bytes = 0;
            rc = mpg123_decode_frame(m_handle, &frameNumber, &pcm, &bytes);
            if (rc == MPG123_OK) {
                if (measure) sum += SumOfSquares(pcm, bytes);
                samples += bytes;  // one byte per sample
                continue;
            }
            if (rc == MPG123_NEW_FORMAT) {
                result = CheckOutputFormat(*m_item.header);
                if (result == EDecodeOk) continue;
                restart = true;
                break;
            }
            if (rc == MPG123_NEED_MORE) break;
        }
        // A failure before any PCM: the frame is lost. After its PCM: the
        // library stumbled over what it took for the next frame, see below.
        restart = true;
        if (samples == 0) {
            LogError(L"MP3 decoder: Conversion step failed (MPG123ERR={})",
                     rc == MPG123_ERR ? mpg123_errcode(m_handle) : rc);
            result = EDecodeInvalidFrame;
        }
        break;
    }

    // Bytes of the frame the library has not used would be taken as the
    // start of the next frame: drop them with the stream state.
    long unused = 0;
    double unusedF = 0.0;
    if (mpg123_getstate(m_handle, MPG123_BUFFERFILL, &unused, &unusedF) == MPG123_OK && unused > 0) {
        restart = true;
    }
    if (restart && result == EDecodeOk) {
        const long used = unused > 0 && unused <= static_cast<long>(m_item.size) ? m_item.size - unused
                                                                                 : m_item.size;
        LogWarn(L"MP3 decoder: Frame decoding error: only {} / {} bytes processed", used, m_item.size);
    }
    if (restart) {
        RestartStream();
    }
    if (result == EDecodeOk) {
        level = measure && samples > 0 ? static_cast<float>(static_cast<double>(sum) / samples) : 0.0f;
    }
    return result;
}

int CMpg123Mp3Decoder::impl::CheckOutputFormat(const TMpegAudioHeader& header)
{
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    const int rc = mpg123_getformat(m_handle, &rate, &channels, &encoding);
    const long expected = GetAnalysisSampleRate(header.sampleRate);
    if (rc != MPG123_OK || rate != expected || channels != MPG123_MONO || encoding != MPG123_ENC_UNSIGNED_8) {
        LogError(L"MP3 decoder: Unexpected output format {} hz, {} channels, encoding {} for {} hz (MPG123ERR={})",
                 rate, channels, encoding, header.sampleRate, rc);
        return EDecodeCodecError;
    }
    return EDecodeOk;
}

// Starts a fresh stream on the same handle: forgets buffered bytes and the
// bit reservoir; the next frame decodes as a stream's first.
void CMpg123Mp3Decoder::impl::RestartStream()
{
    const int rc = mpg123_open_feed(m_handle);
    if (rc != MPG123_OK) {
        LogError(L"MP3 decoder: Error opening stream (MPG123ERR={})", rc);
        mpg123_delete(m_handle);
        m_handle = nullptr;
    }
}

CMpg123Mp3Decoder::CMpg123Mp3Decoder(std::istream& input, const std::string& mpg123Decoder)
    : m_impl(std::make_unique<impl>(input, mpg123Decoder))
{
}

CMpg123Mp3Decoder::~CMpg123Mp3Decoder() = default;

int CMpg123Mp3Decoder::Decode(TDecodedFrame& frame, std::uint32_t flags)
{
    return m_impl->Decode(frame, flags);
}
