// The parser on real files made by lame and ffmpeg (tests/data): every audio
// frame is found, and every byte of the file belongs to an item.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "mp3/Mp3Parser.h"

namespace {

struct TFixture {
    const char* file;
    int frames;        // audio frames as ffprobe -count_packets counts them (tests/data/README.md)
    int id3v2Bytes;    // 0: no tag
    bool id3v1;
    const char* vbrInfo;  // "Xing", "Info" or "" for none
};

TEST(FixtureParseTest, FindsEveryFrameAndTagOfTheFixtures)
{
    SetLogEcho(false);
    const std::vector<TFixture> fixtures = {
        {"tone-cbr.mp3", 1150, 239, true, ""},   {"tone-vbr.mp3", 1150, 0, false, "Xing"},
        {"tone-info.mp3", 1150, 239, false, "Info"}, {"tone-32k.mp3", 168, 0, false, ""},
        {"tone-48k.mp3", 251, 0, false, ""},      {"tone-22k.mp3", 232, 0, false, ""},
        {"tone-8k.mp3", 86, 0, false, ""},        {"tone-crc.mp3", 231, 0, false, ""},
        {"tone-mp2.mp3", 230, 0, false, ""},      {"speech1.mp3", 2298, 197, true, ""},
        {"speech2.mp3", 2298, 197, true, ""},     {"speech3.mp3", 2298, 197, true, ""},
    };
    for (const TFixture& f : fixtures) {
        SCOPED_TRACE(f.file);
        const std::filesystem::path path = std::filesystem::path(KORVANE_TEST_DATA_DIR) / f.file;
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        CMp3Parser parser(in);

        int frames = 0;
        int vbrInfoFrames = 0;
        std::string vbrTag;
        long long xingCount = -1;
        int id3v2Bytes = 0;
        int id3v1Tags = 0;
        std::uintmax_t itemBytes = 0;
        int other = 0;
        for (;;) {
            TMp3Item item;
            const int rc = parser.ReadFrame(item);
            if (rc == EEndOfFile) {
                break;
            }
            itemBytes += item.size;
            switch (rc) {
            case EFrame:
                ++frames;
                break;
            case EVbrInfoFrame: {
                ++vbrInfoFrames;
                // lame writes the Xing/Info tag behind 32 bytes of side
                // information, with the frame count as first field.
                vbrTag.assign(reinterpret_cast<const char*>(item.data + 36), 4);
                xingCount = ReadHeaderWord(item.data + 44);  // big-endian 32 bits
                break;
            }
            case EId3v2Tag:
                id3v2Bytes += static_cast<int>(item.size);
                break;
            case EId3v1Tag:
                ++id3v1Tags;
                break;
            default:
                ++other;
                itemBytes -= item.size;
                break;
            }
        }
        EXPECT_EQ(frames, f.frames);
        EXPECT_EQ(other, 0) << "answers other than items";
        EXPECT_EQ(itemBytes, std::filesystem::file_size(path)) << "bytes outside any item";
        EXPECT_EQ(id3v2Bytes, f.id3v2Bytes);
        EXPECT_EQ(id3v1Tags, f.id3v1 ? 1 : 0);
        EXPECT_EQ(vbrTag, f.vbrInfo);
        if (vbrInfoFrames > 0) {
            // The encoder's own count in the information frame.
            EXPECT_EQ(xingCount, frames);
        }
    }
}

}  // namespace
