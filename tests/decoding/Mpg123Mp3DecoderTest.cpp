#include "decoding/Mpg123Mp3Decoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "mp3/FrameBytes.h"

namespace {

const TBytes kFrame = MakeFrame(0xFFFB9064);   // MPEG-1 L3 128 kbit/s 44.1 kHz joint stereo, 417 bytes
const TBytes kPadded = MakeFrame(0xFFFB9264);  // the same, padded: 418 bytes
const TBytes kXingFrame = With(kFrame, 36, Concat({Text("Xing"), Be32(0x1), Be32(3)}));

std::string ResultName(int result)
{
    switch (static_cast<EDecodeResult>(result)) {
    case EDecodeOk: return "ok";
    case EDecodeReadError: return "error";
    case EDecodeNoSync: return "nosync";
    case EDecodeInvalidFrame: return "invalid";
    case EDecodeEndOfFile: return "eof";
    case EDecodeCodecError: return "codec";
    }
    return "code" + std::to_string(result);
}

struct TStep {
    int result = 0;
    TDecodedFrame frame;  // `data` is not valid any more
};

// Decodes until a result other than EDecodeOk and EDecodeInvalidFrame (or
// `maxCalls` calls), checking on the way what every record must hold.
std::vector<TStep> DecodeAll(IMp3Decoder& decoder, std::uint32_t flags = 0, int maxCalls = 1'000'000)
{
    std::vector<TStep> steps;
    for (int call = 0; call < maxCalls; ++call) {
        TStep step;
        step.frame.level = -1.0f;  // Decode must zero the record
        step.result = decoder.Decode(step.frame, flags);
        const TDecodedFrame& f = step.frame;
        // EDecodeSkipSilence comes back only when asked for.
        EXPECT_EQ(f.flags, (flags & 0x2C) | (f.flags & flags & EDecodeSkipSilence));
        EXPECT_GE(f.bytesConsumed, f.size);
        EXPECT_EQ(f.data == nullptr, f.size == 0);
        if (step.result != EDecodeOk) {
            EXPECT_EQ(f.duration, 0u);
            EXPECT_EQ(f.bitrate, 0u);
        }
        EXPECT_GE(f.level, 0.0f);
        EXPECT_LE(f.level, 16384.0f);
        steps.push_back(step);
        if (step.result != EDecodeOk && step.result != EDecodeInvalidFrame) {
            break;
        }
    }
    return steps;
}

std::vector<TStep> DecodeBytes(const TBytes& bytes, std::uint32_t flags = 0, const std::string& mpg123Decoder = {})
{
    std::istringstream in(std::string(bytes.begin(), bytes.end()), std::ios::binary);
    CMpg123Mp3Decoder decoder(in, mpg123Decoder);
    return DecodeAll(decoder, flags);
}

// "result:bytesConsumed" per call, runs as "...*count".
std::string Summary(const std::vector<TStep>& steps)
{
    std::vector<std::string> tokens;
    for (const TStep& s : steps) {
        tokens.push_back(ResultName(s.result) + ":" + std::to_string(s.frame.bytesConsumed));
    }
    std::string summary;
    for (std::size_t i = 0; i < tokens.size();) {
        std::size_t run = 1;
        while (i + run < tokens.size() && tokens[i + run] == tokens[i]) {
            ++run;
        }
        summary += (summary.empty() ? "" : " ") + tokens[i] + (run > 1 ? "*" + std::to_string(run) : "");
        i += run;
    }
    return summary;
}

// The log lines that come from the decoder (the parser's own are tested with
// the parser).
std::vector<std::wstring> DecoderLines()
{
    static const std::vector<std::wstring> kPrefixes = {
        L"INFO: MP3 decoder:", L"ERROR: MP3 decoder:", L"WARN: MP3 decoder:", L"INFO: Decoded ",
        L"ERROR: Error after ", L"INFO: Searched next MP3 frame sync", L"ERROR: This is not a MP3 file"};
    std::vector<std::wstring> lines;
    for (const std::wstring& line : GetLogLines()) {
        for (const std::wstring& prefix : kPrefixes) {
            if (line.starts_with(prefix)) {
                lines.push_back(line);
                break;
            }
        }
    }
    return lines;
}

bool LogHas(const std::wstring& line)
{
    const std::vector<std::wstring> lines = GetLogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TBytes ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(KORVANE_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Serves its first `good` bytes, then fails the way a file on a broken disk
// does: the read throws inside the stream buffer and the stream sets badbit.
class CFailingBuf : public std::streambuf {
public:
    CFailingBuf(const TBytes& bytes, std::size_t good)
        : m_bytes(bytes), m_good(good)
    {
    }

protected:
    std::streamsize xsgetn(char* out, std::streamsize n) override
    {
        const auto count = static_cast<std::size_t>(n);
        if (m_served + count > m_good) {
            throw std::ios_base::failure("read error");
        }
        std::memcpy(out, m_bytes.data() + m_served, count);
        m_served += count;
        return n;
    }
    int_type underflow() override { throw std::ios_base::failure("read error"); }
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return 0; }
    pos_type seekpos(pos_type, std::ios_base::openmode) override { return 0; }

private:
    const TBytes& m_bytes;
    std::size_t m_good;
    std::size_t m_served = 0;
};

class Mpg123Mp3DecoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogEcho(false);
        ClearLog();
    }
};

const std::wstring kConverting44 = L"INFO: MP3 decoder: Converting from 44100 hz to 11025 hz\n";

std::vector<std::wstring> EndLines(int frames)
{
    return {L"INFO: Decoded " + std::to_wstring(frames) + L" frames\n",
            L"INFO: MP3 decoder: Mp3Parser::EEndOfFile\n"};
}

std::vector<std::wstring> Lines(std::initializer_list<std::vector<std::wstring>> parts)
{
    std::vector<std::wstring> out;
    for (const auto& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

TEST_F(Mpg123Mp3DecoderTest, MapsEveryParserAnswer)
{
    struct TCase {
        const char* name;
        TBytes stream;
        std::string steps;
        std::vector<std::wstring> log;
    };
    TBytes id3v2HeaderOnly = Id3v2Tag(5000);
    id3v2HeaderOnly.resize(10);

    const std::vector<TCase> cases = {
        {"empty stream", {}, "eof:0", EndLines(0)},
        {"tags and the Xing frame are skipped without a word",
         Concat({Id3v2Tag(1024), kXingFrame, kFrame, kPadded, kFrame, Id3v1Tag()}),
         "invalid:1034 invalid:417 ok:417 ok:418 ok:417 invalid:128 eof:0",
         Lines({{kConverting44}, EndLines(3)})},
        {"junk before the first frame", Concat({Junk(100), Frames(kFrame, 2)}), "ok:517 ok:417 eof:0",
         Lines({{L"INFO: Searched next MP3 frame sync - skipped 100 bytes\n", kConverting44}, EndLines(2)})},
        {"junk between frames costs only its bytes", Concat({Frames(kFrame, 2), Junk(100), Frames(kFrame, 2)}),
         "ok:417*2 ok:517 ok:417 eof:0",
         Lines({{kConverting44, L"INFO: Searched next MP3 frame sync - skipped 100 bytes\n",
                 L"WARN: MP3 decoder: 100 bytes of garbage at offset 834 skipped\n"},
                EndLines(4)})},
        // Its header is searched through; its zero bytes end the stream as padding.
        {"truncated last frame", Concat({Frames(kFrame, 2), TBytes(kFrame.begin(), kFrame.begin() + 200)}),
         "ok:417*2 invalid:200 eof:0",
         Lines({{kConverting44, L"INFO: Searched next MP3 frame sync - skipped 4 bytes\n",
                 L"WARN: MP3 decoder: 4 bytes of garbage at offset 834 skipped\n"},
                EndLines(2)})},
        {"free-format frame", Concat({Be32(0xFFFB0064), TBytes(400, 0), Frames(kFrame, 2)}),
         "ok:821 ok:417 eof:0",
         Lines({{L"INFO: Searched next MP3 frame sync - skipped 404 bytes\n", kConverting44}, EndLines(2)})},
        {"invalid header", Concat({Be32(0xFFFBF064), Frames(kFrame, 2)}), "ok:421 ok:417 eof:0",
         Lines({{L"INFO: Searched next MP3 frame sync - skipped 4 bytes\n", kConverting44}, EndLines(2)})},
        {"header cut after three bytes", Concat({kFrame, {0xFF, 0xFB, 0x90}}), "ok:417 eof:1",
         Lines({{kConverting44}, EndLines(1)})},
        {"TAG too close to the end is no tag", Concat({Text("TAG"), Junk(2), Frames(MakeFrame(0xFFF31000), 3)}),
         "ok:31 ok:26*2 eof:0",
         Lines({{L"INFO: Searched next MP3 frame sync - skipped 5 bytes\n",
                 L"INFO: MP3 decoder: Converting from 22050 hz to 11025 hz\n"},
                EndLines(3)})},
        {"ID3v2 size field past the end of the file", Concat({id3v2HeaderOnly, Frames(kFrame, 2)}),
         "ok:427 ok:417 eof:0",
         Lines({{L"INFO: Searched next MP3 frame sync - skipped 10 bytes\n", kConverting44}, EndLines(2)})},
        {"junk and a lone frame, no audio: not an MP3 file", Concat({Junk(3001), kFrame, Junk(500)}),
         "nosync:3916",
         {L"INFO: Searched next MP3 frame sync - skipped 3916 bytes\n", L"ERROR: This is not a MP3 file\n"}},
        {"16 KiB of junk with a lone frame in it, then the audio", Concat({Junk(8000), kFrame, Junk(8000),
                                                                          Frames(kFrame, 2)}),
         "ok:16834 ok:417 eof:0",
         Lines({{L"INFO: Searched next MP3 frame sync - skipped 16417 bytes\n", kConverting44}, EndLines(2)})},
        {"after the first frame, long junk is no reason to give up",
         Concat({Frames(kFrame, 2), Junk(3500), kFrame, Junk(10)}), "ok:417*2 eof:3925",
         Lines({{kConverting44, L"INFO: Searched next MP3 frame sync - skipped 3925 bytes\n",
                 L"WARN: MP3 decoder: 3925 bytes of garbage at offset 834 skipped at the end of the file\n"},
                EndLines(2)})},
        {"frames behind a long damaged stretch are found",
         Concat({Frames(kFrame, 2), Junk(3500), kFrame, Junk(10), Frames(kFrame, 2)}), "ok:417*2 ok:4344 ok:417 eof:0",
         Lines({{kConverting44, L"INFO: Searched next MP3 frame sync - skipped 3927 bytes\n",
                 L"WARN: MP3 decoder: 3927 bytes of garbage at offset 834 skipped\n"},
                EndLines(4)})},
        {"blocks behind the last frame are passed over",
         Concat({Frames(kFrame, 2), TBytes(64, 0), Id3v1Tag()}), "ok:417*2 invalid:64 invalid:128 eof:0",
         Lines({{kConverting44}, EndLines(2)})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        EXPECT_EQ(Summary(DecodeBytes(c.stream)), c.steps);
        EXPECT_EQ(DecoderLines(), c.log);
    }
}

TEST_F(Mpg123Mp3DecoderTest, ReadErrorStopsWithEDecodeReadError)
{
    // The first 1 MiB read holds the tag and 2514 whole frames; the next read fails.
    const TBytes stream = Concat({Id3v2Tag(228), Frames(kFrame, 2600)});
    CFailingBuf buf(stream, 0x100000);
    std::istream in(&buf);
    CMpg123Mp3Decoder decoder(in);
    EXPECT_EQ(Summary(DecodeAll(decoder)), "invalid:238 ok:417*2514 error:0");
    const std::vector<std::wstring> expected = {
        kConverting44, L"ERROR: Error after 2514 frames\n", L"ERROR: MP3 decoder: Mp3Parser::EReadError\n"};
    EXPECT_EQ(DecoderLines(), expected);
}

TEST_F(Mpg123Mp3DecoderTest, LongJunkBeforeTheFirstFrameIsSearchedInSteps)
{
    // One call searches kMaxSyncRetries bytes, so the caller can show
    // progress and cancel; the next call searches on and finds the frames.
    const TBytes atLimit = Concat({TBytes(kMaxSyncRetries, 0), Frames(kFrame, 2)});
    EXPECT_EQ(Summary(DecodeBytes(atLimit)), "ok:10486177 ok:417 eof:0");
    EXPECT_TRUE(LogHas(L"INFO: Searched next MP3 frame sync - skipped 10485760 bytes\n"));

    ClearLog();
    const TBytes overLimit = Concat({TBytes(kMaxSyncRetries + 1, 0), Frames(kFrame, 2)});
    EXPECT_EQ(Summary(DecodeBytes(overLimit)), "invalid:10485761 ok:417*2 eof:0");
}

TEST_F(Mpg123Mp3DecoderTest, RandomBytesEndCleanly)
{
    std::mt19937 random(20240612);
    for (const std::size_t size : {std::size_t{1}, std::size_t{5}, std::size_t{4096}, std::size_t{300'000}}) {
        SCOPED_TRACE(size);
        TBytes stream(size);
        for (std::uint8_t& b : stream) {
            b = static_cast<std::uint8_t>(random());
        }
        // Random bytes are full of sync words: frames of random content
        // reach the library too, when one happens to follow another.
        const std::vector<TStep> steps = DecodeBytes(Concat({stream, Frames(kFrame, 2), stream}));
        ASSERT_FALSE(steps.empty());
        EXPECT_TRUE(steps.back().result == EDecodeEndOfFile || steps.back().result == EDecodeNoSync);
    }
}

// Valid headers of every format with random bytes behind them: the library
// gets side information, scale factors and Huffman codes it cannot trust.
// Every frame is still one audio frame with a level in range, and the stream
// goes on to its end.
TEST_F(Mpg123Mp3DecoderTest, FramesOfRandomContentDecode)
{
    std::mt19937 random(20240613);
    const auto pick = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    TBytes stream;
    int frames = 0;
    while (frames < 400) {
        TMpegHeaderFields f;
        f.version = std::array<unsigned, 3>{EMpeg1, EMpeg2, EMpeg25}[pick(3)];
        f.layer = 1 + pick(3);
        f.bitrateIndex = 1 + pick(14);
        f.sampleRateIndex = pick(3);
        f.padding = pick(2) == 1;
        f.protection = pick(2) == 1;
        // libmpg123 prints a note on standard error for some Layer II joint
        // stereo frames; keep the test's output clean.
        f.channelMode = f.layer == ELayer2 ? std::array<unsigned, 3>{0, 2, 3}[pick(3)] : pick(4);
        f.modeExtension = pick(4);
        const std::uint32_t word = MakeMpegHeaderWord(f);
        TMpegAudioHeader h;
        if (!ParseMpegAudioHeader(word, h)) continue;  // too short or too long
        TBytes frame = MakeFrame(word);
        for (std::size_t i = 4; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(random());
        if (frames == 0) {
            // The stream opens with two frames of one format: a first frame
            // is confirmed by a header of its own format behind it; from
            // there on each frame leads to the next, whatever its format.
            stream.insert(stream.end(), frame.begin(), frame.end());
            ++frames;
        }
        stream.insert(stream.end(), frame.begin(), frame.end());
        ++frames;
    }
    ClearLog();
    const std::vector<TStep> steps = DecodeBytes(stream);
    EXPECT_EQ(Summary(steps).substr(Summary(steps).rfind(' ') + 1), "eof:0");
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](const TStep& s) { return s.result == EDecodeOk; }),
              frames);
}

// Frames of zero bytes after the header decode to digital silence at every
// version, layer and rate; each rate lands on its analysis rate.
TEST_F(Mpg123Mp3DecoderTest, SilentFramesOfEveryFormatHaveLevelZero)
{
    struct TCase {
        const char* name;
        std::uint32_t word;
        unsigned sourceRate;
        std::uint32_t duration;
        std::uint32_t bitrate;
    };
    const std::vector<TCase> cases = {
        {"MPEG-1 Layer I 44.1 kHz", HeaderWord(EMpeg1, ELayer1, 12, 0), 44100, 87074, 384},
        {"MPEG-1 Layer II 48 kHz", HeaderWord(EMpeg1, ELayer2, 10, 1), 48000, 240000, 192},
        {"MPEG-1 Layer III 32 kHz", HeaderWord(EMpeg1, ELayer3, 5, 2), 32000, 360000, 64},
        {"MPEG-2 Layer I 24 kHz", HeaderWord(EMpeg2, ELayer1, 8, 1), 24000, 160000, 128},
        {"MPEG-2 Layer II 16 kHz", HeaderWord(EMpeg2, ELayer2, 4, 2), 16000, 720000, 32},
        {"MPEG-2 Layer III 22.05 kHz mono", HeaderWord(EMpeg2, ELayer3, 4, 0, false, 3), 22050, 261224, 32},
        {"MPEG-2.5 Layer III 11.025 kHz", HeaderWord(EMpeg25, ELayer3, 2, 0), 11025, 522448, 16},
        {"MPEG-2.5 Layer III 12 kHz", HeaderWord(EMpeg25, ELayer3, 2, 1), 12000, 480000, 16},
        {"MPEG-2.5 Layer III 8 kHz mono", HeaderWord(EMpeg25, ELayer3, 1, 2, false, 3), 8000, 720000, 8},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        const std::vector<TStep> steps = DecodeBytes(Frames(MakeFrame(c.word), 3));
        ASSERT_EQ(steps.size(), 4u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(steps[i].result, EDecodeOk);
            EXPECT_EQ(steps[i].frame.level, 0.0f);
            EXPECT_EQ(steps[i].frame.duration, c.duration);
            EXPECT_EQ(steps[i].frame.bitrate, c.bitrate);
        }
        const std::vector<std::wstring> expected = Lines({
            {L"INFO: MP3 decoder: Converting from " + std::to_wstring(c.sourceRate) + L" hz to " +
             std::to_wstring(GetAnalysisSampleRate(c.sourceRate)) + L" hz\n"},
            EndLines(3)});
        EXPECT_EQ(DecoderLines(), expected);
    }
}

TEST_F(Mpg123Mp3DecoderTest, AnalysisRateIsAQuarterHalfOrWholeSourceRate)
{
    const std::vector<std::pair<unsigned, unsigned>> cases = {
        {8000, 8000},   {16000, 8000},  {32000, 8000},  {12000, 12000}, {24000, 12000},
        {48000, 12000}, {22050, 11025}, {44100, 11025}, {11025, 11025},
    };
    for (const auto& [source, analysis] : cases) {
        EXPECT_EQ(GetAnalysisSampleRate(source), analysis) << source;
    }
}

TEST_F(Mpg123Mp3DecoderTest, FlagsSkipTheDecoderOrTheLevel)
{
    const TBytes stream = ReadFixture("tone-cbr.mp3");
    // Frame 100 lies inside the first tone.
    for (const std::uint32_t flags : {0u, 4u, 8u, 12u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(flags);
        ClearLog();
        const std::vector<TStep> steps = DecodeBytes(stream, flags);
        ASSERT_EQ(steps.size(), 1150u + 3u);
        const TDecodedFrame& f = steps[101].frame;
        EXPECT_EQ(steps[101].result, EDecodeOk);
        EXPECT_EQ(f.duration, 261224u);
        EXPECT_EQ(f.bitrate, 128u);
        if ((flags & 0xC) == 0) {
            EXPECT_GT(f.level, 150.0f);
        } else {
            EXPECT_EQ(f.level, 0.0f);
        }
        // Only counting sets up no decoder at all.
        EXPECT_EQ(LogHas(kConverting44), (flags & 8) == 0);
    }
}

// Levels of the frames a decoder decodes after skipping others (count only)
// must be those of decoding every frame, bit for bit: the split's detector
// sees only such levels. Every fixture (each version, layer, rate, mode,
// CRC, VBR and tags), under windows of various lengths and gaps, among them
// every phase of the synthesis ring and gaps of one frame; and a seeded
// random pattern.
TEST_F(Mpg123Mp3DecoderTest, LevelsAfterSkippedFramesEqualThoseOfAFullDecode)
{
    const std::vector<std::string> files = {"tone-cbr.mp3", "tone-vbr.mp3", "tone-info.mp3", "tone-32k.mp3",
                                            "tone-48k.mp3", "tone-22k.mp3", "tone-8k.mp3",   "tone-crc.mp3",
                                            "tone-left.mp3", "tone-mp2.mp3", "speech1.mp3"};
    struct TPattern {
        std::uint32_t decode;  // frames decoded per window
        std::uint32_t skip;    // frames only counted between windows
    };
    const std::vector<TPattern> patterns = {{1, 1}, {1, 2}, {2, 3}, {3, 5}, {5, 7}, {1, 9}, {4, 17}, {8, 1}};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const TBytes stream = ReadFixture(file);
        std::vector<float> full;
        for (const TStep& step : DecodeBytes(stream, 0)) {
            if (step.result == EDecodeOk) {
                full.push_back(step.frame.level);
            }
        }
        ASSERT_GT(full.size(), 50u);

        // Every pattern, and a random one: decode[i] tells whether frame i is decoded.
        std::vector<std::vector<bool>> plans;
        for (const TPattern& p : patterns) {
            for (std::uint32_t offset = 0; offset < p.decode + p.skip; offset += 3) {
                std::vector<bool> plan(full.size());
                for (std::size_t i = 0; i < plan.size(); ++i) {
                    plan[i] = (i + offset) % (p.decode + p.skip) < p.decode;
                }
                plans.push_back(std::move(plan));
            }
        }
        std::mt19937 random(7);
        std::vector<bool> mixed(full.size());
        for (std::size_t i = 0; i < mixed.size(); ++i) {
            mixed[i] = random() % 3 == 0;
        }
        plans.push_back(std::move(mixed));

        for (std::size_t p = 0; p < plans.size(); ++p) {
            const std::vector<bool>& plan = plans[p];
            std::istringstream in(std::string(stream.begin(), stream.end()), std::ios::binary);
            CMpg123Mp3Decoder decoder(in);
            std::size_t frame = 0;
            std::size_t differing = 0;
            for (int call = 0; call < 100'000; ++call) {
                const bool decode = frame < plan.size() && plan[frame];
                TDecodedFrame f;
                const int rc = decoder.Decode(f, decode ? 0u : std::uint32_t{EDecodeCountOnly});
                if (rc == EDecodeInvalidFrame) {
                    continue;
                }
                if (rc != EDecodeOk) {
                    break;
                }
                ASSERT_LT(frame, full.size());
                if (decode && f.level != full[frame]) {
                    ADD_FAILURE() << "plan " << p << ", frame " << frame << ": " << f.level << " instead of "
                                  << full[frame];
                    if (++differing == 3) {
                        break;
                    }
                }
                ++frame;
            }
            EXPECT_EQ(frame, full.size()) << "plan " << p;
        }
    }
}

// A rough probe (EDecodeRough) after counted frames reads a level near the
// exact one where the sound holds steady (inside a tone; in digital
// silence: 0): never louder, a little lower (the overlap and synthesis
// history it lacks fill part of its first granule; MPEG-2 and 2.5 frames
// hold one granule and lose most), and the frame after it, decoded without the flag,
// gets its exact level again: the probe leaves no trace. Every Layer III
// rate and mode, CRC, VBR, and Layer II (which borrows no reservoir).
TEST_F(Mpg123Mp3DecoderTest, RoughProbesReadNearTheExactLevel)
{
    struct TCase {
        std::string file;
        double lowerDb;  // at most this much below the exact level
    };
    const std::vector<TCase> cases = {{"tone-cbr.mp3", 6.0}, {"tone-vbr.mp3", 6.0}, {"tone-22k.mp3", 20.0},
                                      {"tone-8k.mp3", 20.0}, {"tone-48k.mp3", 6.0}, {"tone-crc.mp3", 6.0},
                                      {"tone-mp2.mp3", 6.0}};
    for (const TCase& c : cases) {
        const std::string& file = c.file;
        SCOPED_TRACE(file);
        const TBytes stream = ReadFixture(file);
        std::vector<float> full;
        for (const TStep& step : DecodeBytes(stream, 0)) {
            if (step.result == EDecodeOk) {
                full.push_back(step.frame.level);
            }
        }
        std::istringstream in(std::string(stream.begin(), stream.end()), std::ios::binary);
        CMpg123Mp3Decoder decoder(in);
        std::size_t frame = 0;
        int steady = 0;
        for (int call = 0; call < 100'000; ++call) {
            const bool probe = frame % 7 == 3;
            const bool after = frame % 7 == 4;
            TDecodedFrame f;
            const int rc = decoder.Decode(f, probe ? std::uint32_t{EDecodeRough}
                                             : after ? 0u
                                                     : std::uint32_t{EDecodeCountOnly});
            if (rc == EDecodeInvalidFrame) {
                continue;
            }
            if (rc != EDecodeOk) {
                break;
            }
            ASSERT_LT(frame, full.size());
            auto near = [&](std::size_t other) { return std::abs(full[other] - full[frame]) <= 0.1f * full[frame]; };
            const bool steadyHere = frame > 0 && frame + 1 < full.size() && near(frame - 1) && near(frame + 1);
            if (probe && full[frame] == 0.0f && steadyHere) {
                EXPECT_EQ(f.level, 0.0f) << frame;
            } else if (probe && steadyHere && full[frame] > 100.0f) {
                ++steady;
                const double db = 10.0 * std::log10(f.level / full[frame]);
                EXPECT_LE(db, 0.5) << frame;
                EXPECT_GE(db, -c.lowerDb) << frame;
            }
            if (after) {
                EXPECT_EQ(f.level, full[frame]) << frame;
            }
            ++frame;
        }
        EXPECT_EQ(frame, full.size());
        EXPECT_GT(steady, 0);
    }
}

// Frames passed as silence (EDecodeSkipSilence) get the level decoding gives
// them, 0, and the frames after them theirs, bit for bit: every Layer III
// fixture holds silent stretches (lame writes granules without spectral data
// there); Layer II has no such granules and is decoded whole.
TEST_F(Mpg123Mp3DecoderTest, SilencePassedOverKeepsEveryLevel)
{
    struct TCase {
        std::string file;
        bool skips;  // some frames are passed as silence
    };
    const std::vector<TCase> cases = {{"tone-cbr.mp3", true},  {"tone-vbr.mp3", true}, {"tone-22k.mp3", true},
                                      {"tone-8k.mp3", true},   {"tone-crc.mp3", true}, {"tone-left.mp3", true},
                                      {"tone-mp2.mp3", false}, {"speech1.mp3", false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        const TBytes stream = ReadFixture(c.file);
        std::vector<float> full;
        for (const TStep& step : DecodeBytes(stream, 0)) {
            if (step.result == EDecodeOk) full.push_back(step.frame.level);
        }
        std::vector<float> passing;
        std::size_t passed = 0;
        for (const TStep& step : DecodeBytes(stream, EDecodeSkipSilence)) {
            if (step.result != EDecodeOk) continue;
            passing.push_back(step.frame.level);
            passed += (step.frame.flags & EDecodeSkipSilence) != 0 ? 1 : 0;
        }
        EXPECT_EQ(passing, full);
        EXPECT_EQ(passed > 0, c.skips) << passed << " frames passed";
    }
}

TEST_F(Mpg123Mp3DecoderTest, FailedSetUpFailsEveryFrame)
{
    const std::vector<TStep> steps = DecodeBytes(Concat({Id3v2Tag(20), Frames(kFrame, 3)}), 0, "no-such-decoder");
    // EDecodeCodecError ends a caller's loop; the decoder keeps answering it.
    EXPECT_EQ(Summary(steps), "invalid:30 codec:417");
    const std::vector<std::wstring> expected = {
        L"ERROR: MP3 decoder: Error opening decoder (MPG123ERR=9)\n",
        L"ERROR: MP3 decoder: Error setting up the decoder\n",
    };
    EXPECT_EQ(DecoderLines(), expected);

    const TBytes stream = Frames(kFrame, 3);
    std::istringstream in(std::string(stream.begin(), stream.end()), std::ios::binary);
    CMpg123Mp3Decoder decoder(in, "no-such-decoder");
    TDecodedFrame frame;
    EXPECT_EQ(decoder.Decode(frame, 0), EDecodeCodecError);
    ClearLog();
    EXPECT_EQ(decoder.Decode(frame, 0), EDecodeCodecError);
    EXPECT_EQ(decoder.Decode(frame, 0), EDecodeCodecError);
    EXPECT_EQ(frame.size, 417u);
    // The set-up is not tried again.
    const std::vector<std::wstring> later(2, L"ERROR: MP3 decoder: Error feeding the frame (no decoder)\n");
    EXPECT_EQ(DecoderLines(), later);
    EXPECT_EQ(decoder.Decode(frame, 0), EDecodeEndOfFile);

    // A decoder that exists works like the default one.
    EXPECT_EQ(Summary(DecodeBytes(stream, 0, "generic")), "ok:417*3 eof:0");
}

// The tone-burst fixtures (tests/data/README.md): in the source signal tone n
// runs from 3n + 1 s to 3n + 3 s, digital silence in between; a decoder
// without gapless trimming puts it later by the codec delay.
struct TFixture {
    const char* file;
    unsigned sourceRate;
    int frames;           // audio frames
    int otherItems;       // tags and the VBR information frame
    int cycles;           // silence + tone
    double delay;         // seconds
    const char* mpg123;   // the outside decoder's down-sampling option
    unsigned pcmPerFrame; // analysis samples per frame
};

const std::vector<TFixture> kFixtures = {
    {"tone-cbr.mp3", 44100, 1150, 2, 10, 1105.0 / 44100, "-4", 288},
    {"tone-vbr.mp3", 44100, 1150, 1, 10, 1105.0 / 44100, "-4", 288},
    {"tone-info.mp3", 44100, 1150, 2, 10, 1105.0 / 44100, "-4", 288},
    {"tone-32k.mp3", 32000, 168, 0, 2, 1105.0 / 32000, "-4", 288},
    {"tone-48k.mp3", 48000, 251, 0, 2, 1105.0 / 48000, "-4", 288},
    {"tone-22k.mp3", 22050, 232, 0, 2, 1105.0 / 22050, "-2", 288},
    {"tone-8k.mp3", 8000, 86, 0, 2, 1105.0 / 8000, "", 576},
    {"tone-crc.mp3", 44100, 231, 0, 2, 1105.0 / 44100, "-4", 288},
    {"tone-mp2.mp3", 44100, 230, 0, 2, 0.007, "-4", 288},
    // Left channel only: mixed to mono, not one channel taken.
    {"tone-left.mp3", 44100, 116, 0, 1, 1105.0 / 44100, "-4", 288},
};

struct TLevels {
    std::vector<float> level;
    std::vector<double> start;  // seconds from the first audio frame
    double frameDuration = 0;   // seconds
};

TLevels AudioFrames(const std::vector<TStep>& steps, std::size_t first = 0, std::size_t count = SIZE_MAX)
{
    TLevels out;
    double t = 0;
    std::size_t seen = 0;
    for (const TStep& s : steps) {
        if (s.result != EDecodeOk) continue;
        if (seen++ < first) continue;
        if (out.level.size() == count) break;
        out.level.push_back(s.frame.level);
        out.start.push_back(t);
        out.frameDuration = s.frame.duration / 1e7;
        t += out.frameDuration;
    }
    return out;
}

// Frames well inside a silence are below 1, frames well inside a tone far
// above 150, and the first loud frame is within two frames of the frame in
// which the (delayed) tone starts.
void ExpectTonesWhereTheyAre(const TLevels& f, int cycles, double delay)
{
    const double T = f.frameDuration;
    int silent = 0;
    int loud = 0;
    for (std::size_t i = 0; i < f.level.size(); ++i) {
        const double a = f.start[i];
        const double b = a + T;
        for (int n = 0; n < cycles; ++n) {
            const double silenceFrom = n == 0 ? 0.0 : 3 * n + delay + 0.1;  // the tone's tail rings on
            if (a >= silenceFrom && b <= 3 * n + 1 + delay - 0.03) {      // pre-echo leads the tone
                EXPECT_LT(f.level[i], 1.0f) << "frame " << i << " at " << a << " s";
                ++silent;
            }
            if (a >= 3 * n + 1 + delay + 0.03 && b <= 3 * n + 3 + delay - 0.03) {
                EXPECT_GT(f.level[i], 150.0f) << "frame " << i << " at " << a << " s";
                ++loud;
            }
        }
    }
    EXPECT_GT(silent, cycles * 0.6 / T);
    EXPECT_GT(loud, cycles * 1.6 / T);

    for (int n = 0; n < cycles; ++n) {
        const long expected = std::lround(std::floor((3 * n + 1 + delay) / T));
        long first = std::max(0L, expected - 10);
        while (first < static_cast<long>(f.level.size()) && f.level[first] <= 150.0f) ++first;
        EXPECT_LE(std::labs(first - expected), 2) << "tone " << n;
    }
}

TEST_F(Mpg123Mp3DecoderTest, FixturesDecodeWithLevelsOnTheirFrames)
{
    for (const TFixture& c : kFixtures) {
        SCOPED_TRACE(c.file);
        ClearLog();
        const std::vector<TStep> steps = DecodeBytes(ReadFixture(c.file));
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back().result, EDecodeEndOfFile);
        const auto count = [&](int result) {
            return std::count_if(steps.begin(), steps.end(), [&](const TStep& s) { return s.result == result; });
        };
        EXPECT_EQ(count(EDecodeOk), c.frames);
        EXPECT_EQ(count(EDecodeInvalidFrame), c.otherItems);
        const std::vector<std::wstring> expected = Lines({
            {L"INFO: MP3 decoder: Converting from " + std::to_wstring(c.sourceRate) + L" hz to " +
             std::to_wstring(GetAnalysisSampleRate(c.sourceRate)) + L" hz\n"},
            EndLines(c.frames)});
        EXPECT_EQ(DecoderLines(), expected);
        ExpectTonesWhereTheyAre(AudioFrames(steps), c.cycles, c.delay);
    }
}

// The outside decoder's PCM in the same analysis format, or empty.
TBytes Mpg123Output(const TFixture& c)
{
    const std::string command = std::string("mpg123 -q --no-gapless -m -e u8 -s ") + c.mpg123 + " '" +
                                KORVANE_TEST_DATA_DIR + "/" + c.file + "'";
    TBytes pcm;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return pcm;
    std::uint8_t block[65536];
    std::size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, pipe)) > 0) {
        pcm.insert(pcm.end(), block, block + n);
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    return pcm;
}

double MeanSquare(const std::uint8_t* pcm, std::size_t n)
{
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = pcm[i] - 128.0;
        sum += d * d;
    }
    return n == 0 ? 0.0 : sum / n;
}

// The mpg123 program decodes the whole file at once; its PCM, cut into
// frames, gives our levels frame by frame (a level shifted by one frame would
// show at every tone edge), and the mean level second by second.
TEST_F(Mpg123Mp3DecoderTest, LevelsAgreeWithTheMpg123Program)
{
    for (const TFixture& c : kFixtures) {
        SCOPED_TRACE(c.file);
        const TLevels ours = AudioFrames(DecodeBytes(ReadFixture(c.file)));
        const TBytes pcm = Mpg123Output(c);
        ASSERT_EQ(pcm.size(), ours.level.size() * c.pcmPerFrame);

        int frameMismatches = 0;
        for (std::size_t i = 0; i < ours.level.size(); ++i) {
            const double theirs = MeanSquare(pcm.data() + i * c.pcmPerFrame, c.pcmPerFrame);
            if (std::fabs(ours.level[i] - theirs) > 0.01 + 0.001 * theirs) {
                ADD_FAILURE() << "frame " << i << ": ours " << ours.level[i] << ", mpg123 " << theirs;
                if (++frameMismatches == 5) break;
            }
        }

        // Seconds made of whole frames: the frames that start in the second,
        // against the outside decoder's PCM of exactly those frames.
        std::size_t first = 0;
        for (int s = 0; first < ours.level.size(); ++s) {
            std::size_t end = first;
            double sum = 0;
            while (end < ours.level.size() && ours.start[end] < s + 1.0) {
                sum += ours.level[end++];
            }
            if (end == first) continue;
            const double theirs =
                MeanSquare(pcm.data() + first * c.pcmPerFrame, (end - first) * c.pcmPerFrame);
            EXPECT_NEAR(sum / (end - first), theirs, 0.01 + 0.001 * theirs) << "second " << s;
            first = end;
        }
    }
}

// The parser reports the Xing/Info frame as such only at the stream's first
// sync; after a rejected candidate it is an audio frame. It then reaches the
// library as one silent frame and the frames behind it keep their levels.
TEST_F(Mpg123Mp3DecoderTest, XingFrameTakenForAudioIsOneSilentFrame)
{
    const TBytes file = ReadFixture("tone-vbr.mp3");
    const TLevels plain = AudioFrames(DecodeBytes(file));
    const std::vector<TStep> steps = DecodeBytes(Concat({Junk(10), Be32(0xFFFB9064), Junk(600), file}));
    ASSERT_GE(steps.size(), 1u);
    // The rejected candidate is searched through with the junk around it.
    EXPECT_EQ(steps[0].result, EDecodeOk);
    EXPECT_EQ(steps[0].frame.size, 417u);
    const TLevels shifted = AudioFrames(steps);
    ASSERT_EQ(shifted.level.size(), plain.level.size() + 1);
    EXPECT_EQ(shifted.level[0], 0.0f);
    EXPECT_TRUE(std::equal(plain.level.begin(), plain.level.end(), shifted.level.begin() + 1));
}

// Files that change sample rate, channel mode and layer midway (concatenated
// fixtures) are decoded on through the same library stream.
TEST_F(Mpg123Mp3DecoderTest, FormatChangesMidwayAreDecodedOn)
{
    const std::vector<std::size_t> parts = {0, 5, 6, 4, 8, 4};  // indexes into kFixtures
    TBytes stream;
    for (const std::size_t p : parts) {
        const TBytes file = ReadFixture(kFixtures[p].file);
        stream.insert(stream.end(), file.begin(), file.end());
    }
    const std::vector<TStep> steps = DecodeBytes(stream);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().result, EDecodeEndOfFile);

    std::size_t first = 0;
    for (const std::size_t p : parts) {
        const TFixture& c = kFixtures[p];
        SCOPED_TRACE(c.file);
        const TLevels f = AudioFrames(steps, first, c.frames);
        ASSERT_EQ(f.level.size(), static_cast<std::size_t>(c.frames));
        ExpectTonesWhereTheyAre(f, c.cycles, c.delay);
        first += c.frames;
    }
    const std::vector<std::wstring> expected = {
        kConverting44,
        L"INFO: MP3 decoder: Converting from 22050 hz to 11025 hz\n",
        L"INFO: MP3 decoder: Converting from 8000 hz to 8000 hz\n",
        L"INFO: MP3 decoder: Converting from 48000 hz to 12000 hz\n",
        kConverting44,
        L"INFO: MP3 decoder: Converting from 48000 hz to 12000 hz\n",
        L"INFO: Decoded " + std::to_wstring(first) + L" frames\n",
        L"INFO: MP3 decoder: Mp3Parser::EEndOfFile\n",
    };
    EXPECT_EQ(DecoderLines(), expected);
}

}  // namespace
