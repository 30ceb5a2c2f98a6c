// The splitter with the real decoder on the fixtures of tests/data: every
// audio frame of the sources comes out once, unchanged and in order, whatever
// the format, with tracks merged across files or split per file, with tags,
// Xing frames and inserted silence around them.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "detection/AudioChunks.h"
#include "detection/DetectorFactory.h"
#include "decoding/Mpg123Mp3Decoder.h"
#include "engine/Mp3FileSplitter.h"
#include "engine/SilentFrame.h"
#include "engine/SplitRun.h"
#include "mp3/Mp3Parser.h"

namespace fs = std::filesystem;

namespace {

struct TParsed {
    std::vector<TBytes> frames;  // audio frames, in order
    int vbrInfoFrames = 0;
    int silentFrames = 0;
    int tags = 0;
};

// An inserted silent frame: the silent frame of its own format, whose side
// information (Layer III; everything for Layers I and II) is all zero but
// for main_data_begin; the data area of a Layer III one may carry reservoir
// bytes.
bool IsInsertedSilence(const TBytes& frame)
{
    const std::uint32_t word = ReadHeaderWord(frame.data());
    const std::vector<std::uint8_t> silent = MakeSilentFrame(word);
    if (silent.size() != frame.size() || !std::equal(silent.begin(), silent.begin() + 4, frame.begin())) {
        return false;
    }
    const std::size_t offset = GetMainDataOffset(word);
    if (offset == 0) {
        return std::all_of(frame.begin() + 4, frame.end(), [](std::uint8_t b) { return b == 0; });
    }
    // main_data_begin: byte 4 and, for MPEG-1, the top bit of byte 5.
    const std::uint8_t mask = GetMpegHeaderFields(word).version == EMpeg1 ? 0x7F : 0xFF;
    return (frame[5] & mask) == 0 &&
           std::all_of(frame.begin() + 6, frame.begin() + static_cast<std::ptrdiff_t>(offset),
                       [](std::uint8_t b) { return b == 0; });
}

TParsed Parse(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    CMp3Parser parser(in);
    TParsed parsed;
    for (;;) {
        TMp3Item item;
        const int rc = parser.ReadFrame(item);
        if (rc == EFrame) {
            TBytes frame(item.data, item.data + item.size);
            if (IsInsertedSilence(frame)) {
                ++parsed.silentFrames;
            } else {
                parsed.frames.push_back(std::move(frame));
            }
        } else if (rc == EVbrInfoFrame) {
            ++parsed.vbrInfoFrames;
        } else if (rc == EId3v1Tag || rc == EId3v2Tag) {
            ++parsed.tags;
        } else if (rc == EEndOfFile) {
            return parsed;
        } else {
            ADD_FAILURE() << "unexpected item " << rc << " in " << path;
            return parsed;
        }
    }
}

} // namespace

TEST(SplitFixtureTest, EveryFrameComesOutOnceAndUnchanged)
{
    SetLogEcho(false);
    struct TCase {
        const char* file;
        std::uint32_t trackLengthSeconds;
        bool vbr;
    };
    const std::vector<TCase> cases = {
        {"tone-cbr.mp3", 7, false}, {"tone-vbr.mp3", 7, true},  {"tone-info.mp3", 7, false},
        {"tone-22k.mp3", 2, false}, {"tone-8k.mp3", 2, false},  {"tone-32k.mp3", 2, false},
        {"tone-48k.mp3", 2, false}, {"tone-crc.mp3", 2, false}, {"tone-mp2.mp3", 2, false},
    };
    for (const TCase& c : cases) {
        for (const bool merged : {true, false}) {
            SCOPED_TRACE(std::string(c.file) + (merged ? ", merged" : ", separate"));
            const fs::path source = fs::path(KORVANE_TEST_DATA_DIR) / c.file;
            const TParsed original = Parse(source);
            ASSERT_FALSE(original.frames.empty());
            for (const TBytes& frame : original.frames) {
                ASSERT_FALSE(IsInsertedSilence(frame));  // or the check below could not tell
            }

            // Two copies of the file form the book.
            CTempDir dir;
            TDetectorSettings settings;
            settings.trackLengthSeconds = c.trackLengthSeconds;
            const auto detector = CreateDetector(settings).fsm;
            AudioChunks chunks;
            auto carry = std::make_shared<TReservoirCarry>();
            TId3TagOptions tags;
            tags.createTags = true;
            tags.version = 2;
            tags.title = L"Überfahrt";
            std::vector<std::wstring> written;
            unsigned next = 1;
            for (int file = 0; file < 2; ++file) {
                CMp3FileSplitter splitter(detector, chunks, !merged || file == 1, WideFromPath(source),
                                          WideFromPath(dir.Path()) + L"/", 0);
                splitter.SetId3TagOptions(tags);
                splitter.SetTrackPrefix(L"Track");
                splitter.SetTrackNumber(next);
                splitter.SetAdditionalSilenceDuration(1000);
                splitter.SetReservoirCarry(carry);
                TStatus final;
                splitter.SetFileWrittenNotifier([&](const wchar_t* path) { written.emplace_back(path); });
                splitter.SetStatusNotifier([&](TStatus s) {
                    if (s.finished) final = s;
                });
                splitter.Split();
                ASSERT_EQ(final.code, ESplitOk);
                next = static_cast<unsigned>(final.trackNumber);
            }
            ASSERT_GE(written.size(), 3u);

            std::vector<TBytes> joined;
            for (std::size_t i = 0; i < written.size(); ++i) {
                const TParsed track = Parse(PathFromWide(written[i]));
                EXPECT_EQ(track.tags, 2);
                EXPECT_EQ(track.vbrInfoFrames, c.vbr ? 1 : 0) << i;
                EXPECT_GT(track.silentFrames, 0);
                joined.insert(joined.end(), track.frames.begin(), track.frames.end());
            }
            std::vector<TBytes> expected = original.frames;
            expected.insert(expected.end(), original.frames.begin(), original.frames.end());
            EXPECT_TRUE(joined == expected);
        }
    }
}

// Files as people bring them: blocks behind the audio that tools append,
// garbage at the end, a damaged stretch in the middle. Each is split whole,
// and every frame of the undamaged file comes out once.
TEST(SplitFixtureTest, BlocksAndGarbageAroundTheFramesCostNoFrame)
{
    SetLogEcho(false);
    const fs::path cleanPath = fs::path(KORVANE_TEST_DATA_DIR) / "tone-cbr.mp3";
    const TBytes clean = ReadFileBytes(cleanPath);
    const TParsed original = Parse(cleanPath);
    // tone-cbr.mp3: ID3v2 tag, frames, ID3v1 tag.
    const TBytes body(clean.begin(), clean.end() - 128);
    const TBytes id3v1(clean.end() - 128, clean.end());
    std::size_t middle = 239;  // a frame boundary about half way
    while (middle < body.size() / 2) {
        TMpegAudioHeader h;
        ASSERT_TRUE(ParseMpegAudioHeader(ReadHeaderWord(clean.data() + middle), h));
        middle += h.frameSize;
    }
    TBytes random(65536);
    std::uint32_t state = 12345;
    for (std::uint8_t& b : random) {
        state = state * 1664525 + 1013904223;
        b = static_cast<std::uint8_t>(state >> 24);
    }
    const TBytes head(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(middle));
    const TBytes tail(body.begin() + static_cast<std::ptrdiff_t>(middle), body.end());

    struct TCase {
        const char* name;
        TBytes file;
    };
    const std::vector<TCase> cases = {
        {"64 zero bytes appended", Concat({clean, Zeros(64)})},
        {"APEv2 tag before the ID3v1 tag", Concat({body, ApeTag(true), id3v1})},
        {"APEv2 tag without header at the end", Concat({clean, ApeTag(false)})},
        {"Lyrics3 v2 tag before the ID3v1 tag", Concat({body, Lyrics3Tag(), id3v1})},
        {"APETAGEX and 64 KiB of other bytes appended", Concat({clean, Text("APETAGEX"), random})},
        {"64 KiB of random bytes in the middle", Concat({head, random, tail, id3v1})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTempDir dir;
        const fs::path source = dir.Path() / "source.mp3";
        std::ofstream(source, std::ios::binary).write(reinterpret_cast<const char*>(c.file.data()),
                                                      static_cast<std::streamsize>(c.file.size()));
        TDetectorSettings settings;
        settings.trackLengthSeconds = 7;
        AudioChunks chunks;
        CMp3FileSplitter splitter(CreateDetector(settings).fsm, chunks, true, WideFromPath(source),
                                  WideFromPath(dir.Path()) + L"/", 0);
        std::vector<std::wstring> written;
        TStatus final;
        splitter.SetFileWrittenNotifier([&](const wchar_t* path) { written.emplace_back(path); });
        splitter.SetStatusNotifier([&](TStatus s) {
            if (s.finished) final = s;
        });
        splitter.Split();
        EXPECT_EQ(final.code, ESplitOk);
        std::vector<TBytes> joined;
        for (const std::wstring& path : written) {
            const TParsed track = Parse(PathFromWide(path));
            joined.insert(joined.end(), track.frames.begin(), track.frames.end());
        }
        EXPECT_EQ(joined.size(), original.frames.size());
        EXPECT_TRUE(joined == original.frames);
    }
}

namespace {

// The real decoder, counting the frames it is asked to decode.
class CCountingDecoder : public IMp3Decoder {
public:
    CCountingDecoder(std::istream& in, int& decoded) : inner(in), decoded(decoded) {}
    int Decode(TDecodedFrame& frame, std::uint32_t flags) override
    {
        const int rc = inner.Decode(frame, flags);
        if (rc == EDecodeOk && (flags & EDecodeCountOnly) == 0) {
            ++decoded;
        }
        return rc;
    }

private:
    CMpg123Mp3Decoder inner;
    int& decoded;
};

struct TSplitOptions {
    std::uint32_t minimumSilenceMs = 0;
    int noiseLevel = kNoiseLevelMedium;
    std::uint32_t trackLengthSeconds = 0;
    bool insertSilence = false;
};

// Splits the files as a run does (merged, split delay, reservoir carry) into
// `dir`; returns the frames decoded.
int SplitFiles(const std::vector<std::string>& files, const TSplitOptions& options, bool fullAnalysis,
               const fs::path& dir)
{
    TDetectorSettings settings;
    settings.noiseLevelIndex = options.noiseLevel;
    settings.minimumSilenceMs = options.minimumSilenceMs;
    settings.trackLengthSeconds = options.trackLengthSeconds;
    const auto detector = CreateDetector(settings).fsm;
    AudioChunks chunks;
    auto carry = std::make_shared<TReservoirCarry>();
    int decoded = 0;
    unsigned next = 1;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path source = fs::path(KORVANE_TEST_DATA_DIR) / files[i];
        CMp3FileSplitter splitter(detector, chunks, i + 1 == files.size(), WideFromPath(source),
                                  WideFromPath(dir) + L"/",
                                  ComputeSplitDelay(options.trackLengthSeconds, options.minimumSilenceMs));
        splitter.SetTrackNumber(next);
        splitter.SetAdditionalSilenceDuration(options.insertSilence ? kInsertedSilenceMs : 0);
        splitter.SetReservoirCarry(carry);
        splitter.SetFullAnalysis(fullAnalysis);
        splitter.SetDecoderFactory([&decoded](std::istream& in) -> std::unique_ptr<IMp3Decoder> {
            return std::make_unique<CCountingDecoder>(in, decoded);
        });
        TStatus final;
        splitter.SetStatusNotifier([&](TStatus s) {
            if (s.finished) final = s;
        });
        splitter.Split();
        EXPECT_EQ(final.code, ESplitOk);
        next = static_cast<unsigned>(final.trackNumber);
    }
    return decoded;
}

}  // namespace

// Decoding only the frames whose level the detector needs gives the tracks of
// decoding every frame, byte for byte: every fixture, the presets' pause
// lengths (and a cut by time), every noise level, track lengths around the
// fixture's length; the speech files merged into a three-minute book, where
// the automatic level's minute of history falls inside the book. A cut by
// time decodes nothing, and pause detection decodes less than everything.
TEST(SplitFixtureTest, TracksOfTheFastAnalysisEqualThoseOfTheFullOne)
{
    SetLogEcho(false);
    struct TCase {
        std::vector<std::string> files;
        std::vector<std::uint32_t> trackLengths;
    };
    const std::vector<TCase> cases = {
        {{"tone-cbr.mp3"}, {2, 7}},  {{"tone-vbr.mp3"}, {4}},         {{"tone-info.mp3"}, {7}},
        {{"tone-22k.mp3"}, {1, 2}},  {{"tone-8k.mp3"}, {1}},          {{"tone-32k.mp3"}, {2}},
        {{"tone-48k.mp3"}, {1, 3}},  {{"tone-crc.mp3"}, {1, 2}},      {{"tone-mp2.mp3"}, {2}},
        {{"tone-left.mp3"}, {1}},    {{"speech1.mp3"}, {5, 20}},
        {{"speech1.mp3", "speech2.mp3", "speech3.mp3"}, {25, 70}},
    };
    // Audiobook, podcast (with silence) and pause presets' pause lengths.
    const std::vector<std::pair<std::uint32_t, bool>> pauses = {{1400, false}, {800, true}, {2500, false}};
    for (const TCase& c : cases) {
        for (const std::uint32_t length : c.trackLengths) {
            std::vector<TSplitOptions> runs = {{0, kNoiseLevelMedium, length, false}};
            for (const auto& [pause, silence] : pauses) {
                for (int noise = kNoiseLevelLow; noise <= kNoiseLevelAutomatic; ++noise) {
                    runs.push_back({pause, noise, length, silence});
                }
            }
            for (const TSplitOptions& options : runs) {
                SCOPED_TRACE(c.files.front() + " x" + std::to_string(c.files.size()) + ", " +
                             std::to_string(length) + " s, pause " + std::to_string(options.minimumSilenceMs) +
                             " ms, noise " + std::to_string(options.noiseLevel));
                CTempDir full;
                CTempDir fast;
                const int all = SplitFiles(c.files, options, true, full.Path());
                const int some = SplitFiles(c.files, options, false, fast.Path());
                // The automatic level needs the minute before the track length.
                if (options.minimumSilenceMs == 0) {
                    EXPECT_EQ(some, 0);
                } else if (options.noiseLevel != kNoiseLevelAutomatic || length > 63) {
                    EXPECT_LT(some, all);
                } else {
                    EXPECT_EQ(some, all);
                }
                std::vector<fs::path> names;
                for (const auto& entry : fs::directory_iterator(full.Path())) {
                    names.push_back(entry.path().filename());
                }
                std::sort(names.begin(), names.end());
                std::vector<fs::path> fastNames;
                for (const auto& entry : fs::directory_iterator(fast.Path())) {
                    fastNames.push_back(entry.path().filename());
                }
                std::sort(fastNames.begin(), fastNames.end());
                ASSERT_EQ(fastNames, names);
                for (const fs::path& name : names) {
                    EXPECT_TRUE(ReadFileBytes(full.Path() / name) == ReadFileBytes(fast.Path() / name)) << name;
                }
            }
        }
    }
}
