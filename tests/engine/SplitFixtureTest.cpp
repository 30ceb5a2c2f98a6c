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
#include "engine/Mp3FileSplitter.h"
#include "engine/SilentFrame.h"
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
