#include "engine/ReplayGainTags.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "base/Utf8.h"
#include "engine/Id3TagWriter.h"
#include "engine/TestSupport.h"

namespace {

TBytes Txxx(const char* description, const char* value)
{
    const TBytes body = Concat({{0}, Text(description), {0}, Text(value)});  // ISO-8859-1
    return Concat({Text("TXXX"), Be32(static_cast<std::uint32_t>(body.size())), {0, 0}, body});
}

const TReplayGainValues kValues{-3.214, 0.9123456, 1.5, 0.98};

const TBytes kFrames = Concat({
    Txxx("REPLAYGAIN_TRACK_GAIN", "-3.21 dB"),
    Txxx("REPLAYGAIN_TRACK_PEAK", "0.912346"),
    Txxx("REPLAYGAIN_ALBUM_GAIN", "+1.50 dB"),
    Txxx("REPLAYGAIN_ALBUM_PEAK", "0.980000"),
});

TBytes TagHeader(std::uint32_t size)
{
    return Concat({Text("ID3"), {3, 0, 0},
                   {static_cast<std::uint8_t>(size >> 21 & 0x7F), static_cast<std::uint8_t>(size >> 14 & 0x7F),
                    static_cast<std::uint8_t>(size >> 7 & 0x7F), static_cast<std::uint8_t>(size & 0x7F)}});
}

} // namespace

TEST(ReplayGainTagsTest, FramesAsPlayersReadThem)
{
    EXPECT_EQ(ToBytes(RenderReplayGainFrames(kValues)), kFrames);
}

// Our own tag has 200 bytes of padding: the frames go in front of the
// others, the tag keeps its size, the audio stays where it was, and the
// track total can still be patched into TRCK afterwards.
TEST(ReplayGainTagsTest, IntoThePaddingOfOurTag)
{
    CTempDir dir;
    const std::wstring path = WideFromPath(dir.Path() / "t.mp3");
    const TBytes audio = {0xFF, 0xFB, 0x90, 0x64, 1, 2, 3};
    std::ostringstream tag;
    WriteId3v23Tag(tag, L"Kapitel", L"", L"", L"", L"", L"7");
    const TBytes before = Concat({ToBytes(tag.str()), audio});
    std::ofstream(PathFromWide(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(before.data()), static_cast<std::streamsize>(before.size()));

    ASSERT_TRUE(WriteReplayGainTags(path, kValues));
    const TBytes after = ReadFileBytes(PathFromWide(path));
    ASSERT_EQ(after.size(), before.size());
    const std::size_t tagSize = before.size() - audio.size();
    const std::size_t framesSize = tagSize - 10 - 200;  // WriteId3v23Tag's padding
    const TBytes expected = Concat({
        TBytes(before.begin(), before.begin() + 10),                                       // header, same size
        kFrames,                                                                          // ours first
        TBytes(before.begin() + 10, before.begin() + 10 + static_cast<std::ptrdiff_t>(framesSize)),  // TIT2 .. TRCK
        Zeros(200 - kFrames.size()),                                                      // what is left
        audio,
    });
    EXPECT_EQ(after, expected);
    EXPECT_TRUE(PatchTrackTotal(path, 12));
}

TEST(ReplayGainTagsTest, NewTagWhenThereIsNoneOrNoRoom)
{
    CTempDir dir;
    const std::wstring path = WideFromPath(dir.Path() / "t.mp3");
    const TBytes audio = Concat({{0xFF, 0xFB, 0x90, 0x64}, Zeros(400), Id3v1Tag()});
    const TBytes tit2 = Concat({Text("TIT2"), Be32(3), {0, 0}, {0}, Text("ab")});
    struct TCase {
        const char* name;
        TBytes before;
        TBytes expected;
    } cases[] = {
        {"no tag", audio, Concat({TagHeader(static_cast<std::uint32_t>(kFrames.size() + 200)), kFrames, Zeros(200), audio})},
        {"a tag without padding", Concat({TagHeader(13), tit2, audio}),
         Concat({TagHeader(static_cast<std::uint32_t>(kFrames.size() + 13 + 200)), kFrames, tit2, Zeros(200), audio})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(PathFromWide(path), std::ios::binary)
            .write(reinterpret_cast<const char*>(c.before.data()), static_cast<std::streamsize>(c.before.size()));
        ASSERT_TRUE(WriteReplayGainTags(path, kValues));
        EXPECT_EQ(ReadFileBytes(PathFromWide(path)), c.expected);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary left
    }
    EXPECT_FALSE(WriteReplayGainTags(WideFromPath(dir.Path() / "missing.mp3"), kValues));
}
