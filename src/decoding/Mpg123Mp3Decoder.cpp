#include "decoding/Mpg123Mp3Decoder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <istream>
#include <utility>
#include <vector>

#include <mpg123.h>

#include "base/Log.h"
#include "mp3/Mp3Parser.h"

namespace {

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

// Bytes of Layer III data areas kept for priming: what the frame two back may
// borrow (main_data_begin, at most 511) behind the data areas of the two
// frames after it (each under 2,881 bytes), and room to compact rarely.
constexpr std::size_t kReservoirKeep = 8192;
constexpr std::size_t kReservoirCompact = 65536;

// The bitrate index of the silent frames that open a primed stream: the
// largest, so that one frame's data area holds any Layer III reservoir
// (MPEG-1: 320 kbit/s, at least 1,000 bytes; MPEG-2/2.5: 160 kbit/s, at
// least 500 bytes).
constexpr unsigned kPrimingBitrateIndex = 14;

// The granules of a Layer III frame when none carries spectral data
// (part2_3_length 0 for every channel; ISO/IEC 11172-3 2.4.1.7, ISO/IEC
// 13818-3 2.4.1.7), else 0. The field opens each granule's block of the
// side information: MPEG-1 after main_data_begin (9 bits), private_bits (5
// mono, 3 else) and scfsi (4 a channel), in blocks of 59 bits; MPEG-2/2.5
// after main_data_begin (8) and private_bits (1 mono, 2 else), in blocks of
// 63 bits, one granule.
unsigned SilentGranules(const std::uint8_t* frame, std::uint32_t size)
{
    const std::uint32_t word = ReadHeaderWord(frame);
    const TMpegHeaderFields f = GetMpegHeaderFields(word);
    if (f.layer != ELayer3) {
        return 0;
    }
    const unsigned start = f.protection ? 4 : 6;
    if (size < start + GetSideInfoSize(word)) {
        return 0;
    }
    const bool mpeg1 = f.version == EMpeg1;
    const unsigned channels = f.channelMode == 3 ? 1 : 2;
    const unsigned granules = mpeg1 ? 2 : 1;
    const unsigned first = mpeg1 ? 9 + (channels == 1 ? 5u : 3u) + 4 * channels : 8 + (channels == 1 ? 1u : 2u);
    const unsigned block = mpeg1 ? 59 : 63;
    const std::uint8_t* side = frame + start;
    for (unsigned i = 0; i < granules * channels; ++i) {
        const unsigned pos = first + i * block;
        const unsigned bits = (unsigned{side[pos / 8]} << 16 | unsigned{side[pos / 8 + 1]} << 8 | side[pos / 8 + 2]) >>
                              (12 - pos % 8);
        if ((bits & 0xFFF) != 0) {
            return 0;
        }
    }
    return granules;
}

// A frame of silence with a CRC and no padding, of the format of `fields`
// at `bitrateIndex`, into `frame`; false where no such frame has a size.
bool MakeSilentFrame(TMpegHeaderFields fields, unsigned bitrateIndex, std::vector<std::uint8_t>& frame)
{
    fields.protection = true;
    fields.padding = false;
    fields.bitrateIndex = bitrateIndex;
    const std::uint32_t word = MakeMpegHeaderWord(fields);
    TMpegAudioHeader header;
    if (!ParseMpegAudioHeader(word, header) || header.frameSize == 0) {
        return false;
    }
    frame.assign(header.frameSize, 0);
    frame[0] = static_cast<std::uint8_t>(word >> 24);
    frame[1] = static_cast<std::uint8_t>(word >> 16);
    frame[2] = static_cast<std::uint8_t>(word >> 8);
    frame[3] = static_cast<std::uint8_t>(word);
    return true;
}

// The bytes a Layer III frame borrows from the data areas before it: its
// main_data_begin (9 bits in MPEG-1, 8 in MPEG-2/2.5, after the CRC if any).
std::uint32_t BorrowedBytes(const std::uint8_t* frame, std::size_t size)
{
    const std::uint32_t word = ReadHeaderWord(frame);
    const std::size_t offset = 4 + ((word & 0x00010000) == 0 ? 2 : 0);
    if (size <= offset + 1) {
        return 0;
    }
    return GetMpegHeaderFields(word).version == EMpeg1 ? (std::uint32_t{frame[offset]} << 1 | frame[offset + 1] >> 7)
                                                        : frame[offset];
}

// Puts the last `borrowed` bytes of `areas` before `end` at the end of the
// data area of `silent` (made by MakeSilentFrame), as many as both hold.
void CarryReservoir(const std::vector<std::uint8_t>& areas, std::size_t end, std::uint32_t borrowed,
                    std::vector<std::uint8_t>& silent)
{
    const std::size_t room = silent.size() - 4 - GetSideInfoSize(ReadHeaderWord(silent.data()));
    const std::size_t take = std::min<std::size_t>({borrowed, end, room});
    const auto from = areas.begin() + static_cast<std::ptrdiff_t>(end - take);
    std::copy(from, from + static_cast<std::ptrdiff_t>(take), silent.end() - static_cast<std::ptrdiff_t>(take));
}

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

bool IsSamePrimingFormat(std::uint32_t a, std::uint32_t b)
{
    const TMpegHeaderFields x = GetMpegHeaderFields(a);
    const TMpegHeaderFields y = GetMpegHeaderFields(b);
    return x.version == y.version && x.layer == y.layer && x.sampleRateIndex == y.sampleRateIndex &&
           (x.channelMode == 3) == (y.channelMode == 3);
}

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
    // One audio frame kept for priming: its bytes and where its Layer III
    // data area starts in the stream of data areas.
    struct THeldFrame {
        std::vector<std::uint8_t> bytes;
        std::uint64_t dataPosition = 0;
    };

    int ReadAudioFrame(TDecodedFrame& frame, std::uint32_t flags);
    int SetUp(const TMpegAudioHeader& header);
    int DecodeFrame(const std::uint8_t* data, std::uint32_t size, bool measure, float& level);
    int CheckOutputFormat(const TMpegAudioHeader& header);
    void RestartStream();
    bool OpenFreshStream();
    void Prime();
    void PrimeReservoir();
    void Hold(const TMpegAudioHeader& header);

    // Frames from the stream's start (or last restart) the current one has
    // before it, the frames kept, and the tail of the data areas before them.
    std::uint64_t m_sinceStart = 0;
    bool m_restarted = false;
    // The handle's state is that of a decoder fed every frame up to the last.
    bool m_live = false;
    // A format change was met: from there on every frame is decoded.
    bool m_decodeAll = false;
    bool m_decodeAllTold = false;
    std::uint32_t m_lastWord = 0;
    std::array<THeldFrame, 2> m_held;  // [0] the frame before the current, [1] the one before that
    std::size_t m_heldCount = 0;
    std::vector<std::uint8_t> m_dataAreas;
    std::vector<std::uint8_t> m_primingFrame;  // PrimeReservoir's silent frame, kept to allocate once
    std::uint64_t m_dataBase = 0;  // stream position of m_dataAreas[0]

    CMp3Parser m_parser;
    std::string m_decoderName;
    std::uint32_t m_framesRead = 0;  // audio frames the parser returned
    bool m_garbageFirst = false;     // garbage was searched through before the first frame
    TMp3Item m_item{};               // the parser's last item
    mpg123_handle* m_handle = nullptr;
    // Granules without spectral data right before the current frame.
    unsigned m_silentGranules = 0;
    bool m_setupTried = false;       // set by the first set-up attempt, never cleared
    std::uint32_t m_sourceRate = 0;  // sample rate of the last frame decoded
};

int CMpg123Mp3Decoder::impl::Decode(TDecodedFrame& frame, std::uint32_t flags)
{
    frame = TDecodedFrame{};
    frame.flags = flags & (EDecodeNoLevel | EDecodeCountOnly | EDecodeRough);

    // Garbage is searched through: each ENoSync and each rejected frame
    // candidate (a sync word inside the garbage) leaves one byte behind. A
    // damaged stretch, however long and wherever it lies, costs its bytes
    // and nothing else: before the first frame too, so that a split finds
    // the first frame where a scan of the same parser does. A stream that
    // ends without a frame after garbage is no MP3 file.
    const std::uint64_t start = m_parser.Position();
    std::uint32_t skipped = 0;
    int answer = m_parser.ReadFrame(m_item);
    while ((answer == ENoSync || answer == EInvalidFrame) && m_parser.ItemOffset() - start < kMaxSyncRetries) {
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
    if (skipped > 0 && m_framesRead == 0) {
        m_garbageFirst = true;
    }
    if (searching) {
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
        if (m_framesRead == 0 && m_garbageFirst) {
            LogError(L"This is not a MP3 file");
            return EDecodeNoSync;
        }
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
    const std::uint32_t word = ReadHeaderWord(m_item.data);
    if (m_sinceStart > 0 && !IsSamePrimingFormat(word, m_lastWord) && !m_decodeAll) {
        // Priming across a change of format cannot reproduce what a decoder
        // fed every frame holds: decode everything from here on.
        m_decodeAll = true;
    }
    m_lastWord = word;
    const int result = [&] {
        // Counting only: the frame's figures without a decoder.
        if ((flags & EDecodeCountOnly) != 0 && m_decodeAll && !m_decodeAllTold) {
            m_decodeAllTold = true;
            LogInfo(L"MP3 decoder: The stream changes its format; every further frame is decoded");
        }
        const unsigned silent = SilentGranules(m_item.data, m_item.size);
        const bool silentRun = silent != 0 && m_silentGranules >= 2;
        m_silentGranules = silent != 0 ? m_silentGranules + silent : 0;
        if ((flags & EDecodeSkipSilence) != 0 && silentRun && !m_decodeAll) {
            // Its samples are zero: the frame and the two granules before it
            // have nothing for the synthesis to overlap.
            m_live = false;
            frame.flags |= EDecodeSkipSilence;
            frame.duration = static_cast<std::uint32_t>(header.duration);
            frame.bitrate = header.bitrate;
            frame.level = 0.0f;
            return int{EDecodeOk};
        }
        if ((flags & EDecodeCountOnly) != 0 && !m_decodeAll) {
            m_live = false;
            frame.duration = static_cast<std::uint32_t>(header.duration);
            frame.bitrate = header.bitrate;
            return int{EDecodeOk};
        }

        if (!m_setupTried) {
            m_setupTried = true;
            if (SetUp(header) != EDecodeOk) {
                LogError(L"MP3 decoder: Error setting up the decoder");
                return int{EDecodeCodecError};
            }
            m_live = m_sinceStart == 0;
        }
        if (m_handle == nullptr) {  // the set-up failed for good
            LogError(L"MP3 decoder: Error feeding the frame (no decoder)");
            return int{EDecodeCodecError};
        }
        if (header.sampleRate != m_sourceRate) {
            if (m_sourceRate != 0) {  // the first rate was logged by the set-up
                LogInfo(L"MP3 decoder: Converting from {} hz to {} hz", header.sampleRate,
                        GetAnalysisSampleRate(header.sampleRate));
            }
            m_sourceRate = header.sampleRate;
        }
        const bool rough = (flags & EDecodeRough) != 0 && !m_decodeAll;
        const bool wasLive = m_live;
        if (rough && !wasLive) {
            PrimeReservoir();
        } else if (!wasLive) {
            Prime();
        }
        // After a rough start the handle's state is not that of the stream.
        m_live = wasLive || !rough;

        float level = 0.0f;
        const int decoded = DecodeFrame(m_item.data, m_item.size, (flags & EDecodeNoLevel) == 0, level);
        if (decoded != EDecodeOk) {
            return decoded;
        }
        frame.duration = static_cast<std::uint32_t>(header.duration);
        frame.bitrate = header.bitrate;
        frame.level = level;
        return int{EDecodeOk};
    }();
    if (m_restarted) {
        // The next frame is a new stream's first, for this decoder and for
        // the priming of later ones alike.
        m_restarted = false;
        m_sinceStart = 0;
        m_heldCount = 0;
        m_dataAreas.clear();
        m_dataBase = 0;
        m_live = m_handle != nullptr;
        m_silentGranules = 0;
    } else {
        Hold(header);
        ++m_sinceStart;
    }
    return result;
}

// Keeps the current frame for priming: its bytes (the last two frames) and
// its Layer III data area (see kReservoirKeep).
void CMpg123Mp3Decoder::impl::Hold(const TMpegAudioHeader& header)
{
    const std::uint64_t position = m_dataBase + m_dataAreas.size();
    // The frame before becomes the one two back; its old buffer takes the
    // current frame, so holding allocates nothing once both have grown.
    std::swap(m_held[0], m_held[1]);
    m_held[0].bytes.assign(m_item.data, m_item.data + m_item.size);
    m_held[0].dataPosition = position;
    m_heldCount = std::min<std::size_t>(m_heldCount + 1, m_held.size());

    const std::uint32_t word = ReadHeaderWord(m_item.data);
    if (GetMpegHeaderFields(word).layer != ELayer3) {
        return;
    }
    const std::size_t offset = 4 + ((word & 0x00010000) == 0 ? 2 : 0) + GetSideInfoSize(word);
    if (header.frameSize <= offset || m_item.size < header.frameSize) {
        return;
    }
    m_dataAreas.insert(m_dataAreas.end(), m_item.data + offset, m_item.data + header.frameSize);
    if (m_dataAreas.size() > kReservoirCompact) {
        const std::size_t drop = m_dataAreas.size() - kReservoirKeep;
        m_dataAreas.erase(m_dataAreas.begin(), m_dataAreas.begin() + static_cast<std::ptrdiff_t>(drop));
        m_dataBase += drop;
    }
}

// Brings a fresh stream to the state a decoder fed every frame of the stream
// would have before the current frame s, from the frames kept:
// - the frames s - G .. s - 1 are decoded again, G = 1 for MPEG-1 Layer III
//   and Layer II (one frame holds the IMDCT overlap and the 16 synthesis
//   steps of history), 2 for MPEG-2/2.5 Layer III and Layer I (a frame has
//   fewer than 16 synthesis steps);
// - in front of them go silent frames of the same format: the last carries,
//   at the end of its data area, the bytes frame s - G borrows from the bit
//   reservoir, so that no frame is decoded from an unseen reservoir (which
//   libmpg123 silences, and with a CRC also clears two bytes a later frame
//   may borrow);
// - their number makes the synthesis steps before s agree modulo 16 with
//   those of the whole stream: libmpg123 keeps its synthesis history in a
//   16-slot ring, and another starting slot sums the same products in
//   another order (a rare one-sample difference in the 8-bit output).
// The PCM of all of them is dropped. Streams with fewer frames before s than
// G are simply decoded again from their first frame.
void CMpg123Mp3Decoder::impl::Prime()
{
    const std::uint32_t word = ReadHeaderWord(m_item.data);
    const TMpegHeaderFields fields = GetMpegHeaderFields(word);
    const bool layer3 = fields.layer == ELayer3;
    const bool mpeg1 = fields.version == EMpeg1;
    const std::uint64_t g = (layer3 && mpeg1) || fields.layer == ELayer2 ? 1 : 2;
    // Synthesis steps per frame: 36 (MPEG-1 Layer III, Layer II), 18 (MPEG-2
    // Layer III) or 12 (Layer I); the frame counts that keep the ring's slot
    // are multiples of 4, or of 8 for 18 steps.
    const std::uint64_t modulus = layer3 && !mpeg1 ? 8 : 4;

    if (!OpenFreshStream()) {
        return;
    }
    float ignored = 0.0f;
    const std::uint64_t before = std::min<std::uint64_t>(m_sinceStart, g);
    if (before > m_heldCount) {
        return;  // cannot happen: the frames are kept from the start on
    }
    for (std::uint64_t i = 0; i < before; ++i) {
        if (!IsSamePrimingFormat(ReadHeaderWord(m_held[before - 1 - i].bytes.data()), word)) {
            return;
        }
    }
    if (m_sinceStart > g) {
        if (!layer3 && fields.bitrateIndex == 0) {
            return;  // free format: no silent frame of known size
        }
        std::vector<std::uint8_t> frame;
        if (!MakeSilentFrame(fields, layer3 ? kPrimingBitrateIndex : fields.bitrateIndex, frame)) {
            return;
        }
        const std::uint64_t rest = (m_sinceStart - g) % modulus;
        const std::uint64_t count = rest == 0 ? modulus : rest;
        for (std::uint64_t i = 0; i < count; ++i) {
            if (i + 1 == count && layer3) {
                // The reservoir of frame s - G, at the end of the data area.
                const THeldFrame& first = m_held[g - 1];
                const std::uint64_t available =
                    first.dataPosition >= m_dataBase ? first.dataPosition - m_dataBase : 0;
                CarryReservoir(m_dataAreas, static_cast<std::size_t>(available),
                               BorrowedBytes(first.bytes.data(), first.bytes.size()), frame);
            }
            DecodeFrame(frame.data(), static_cast<std::uint32_t>(frame.size()), false, ignored);
        }
    }
    for (std::uint64_t i = before; i > 0; --i) {
        const std::vector<std::uint8_t>& bytes = m_held[i - 1].bytes;
        DecodeFrame(bytes.data(), static_cast<std::uint32_t>(bytes.size()), false, ignored);
    }
    m_restarted = false;  // a stumble while priming restarts nothing of the stream
}

// Brings the stream near a fresh one that holds the bit reservoir the
// current frame borrows (Layer III): two silent frames of its format, the
// second carrying those bytes at the end of its data area, decoded and
// dropped. The first takes up the overlap of whatever was decoded last, the
// second gives the synthesis a history of silence (its 18 or more steps
// fill the 16 slots); cheaper than opening a fresh stream, which rough
// probes a few frames apart would do tens of thousands of times an hour.
// Layer I and II borrow nothing; they start fresh.
void CMpg123Mp3Decoder::impl::PrimeReservoir()
{
    const std::uint32_t word = ReadHeaderWord(m_item.data);
    const TMpegHeaderFields fields = GetMpegHeaderFields(word);
    if (fields.layer != ELayer3 || m_sinceStart == 0) {
        OpenFreshStream();
        return;
    }
    std::vector<std::uint8_t>& frame = m_primingFrame;
    if (!MakeSilentFrame(fields, kPrimingBitrateIndex, frame)) {
        return;
    }
    CarryReservoir(m_dataAreas, m_dataAreas.size(), BorrowedBytes(m_item.data, m_item.size), frame);
    float ignored = 0.0f;
    DecodeFrame(frame.data(), static_cast<std::uint32_t>(frame.size()), false, ignored);
    DecodeFrame(frame.data(), static_cast<std::uint32_t>(frame.size()), false, ignored);
    m_restarted = false;  // a stumble while priming restarts nothing of the stream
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

int CMpg123Mp3Decoder::impl::DecodeFrame(const std::uint8_t* data, std::uint32_t size, bool measure, float& level)
{
    if (m_handle == nullptr) {
        return EDecodeCodecError;
    }
    int rc = mpg123_feed(m_handle, data, size);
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
                result = CheckOutputFormat(*m_item.header);  // the frame decoded shares its rate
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
        const long used = unused > 0 && unused <= static_cast<long>(size) ? size - unused : size;
        LogWarn(L"MP3 decoder: Frame decoding error: only {} / {} bytes processed", used, size);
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
    m_restarted = true;
    OpenFreshStream();
}

// Closes the stream and opens a new one on the handle: all decoder state
// (bit reservoir, overlap, synthesis history and its ring position) starts
// afresh.
bool CMpg123Mp3Decoder::impl::OpenFreshStream()
{
    if (m_handle == nullptr) {
        return false;
    }
    mpg123_close(m_handle);
    const int rc = mpg123_open_feed(m_handle);
    if (rc != MPG123_OK) {
        LogError(L"MP3 decoder: Error opening stream (MPG123ERR={})", rc);
        mpg123_delete(m_handle);
        m_handle = nullptr;
        return false;
    }
    return true;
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
