#include "engine/ReplayGainTags.h"

#include <fcntl.h>
#include <unistd.h>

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

const TBytes kTrackFrames = Concat({
    Txxx("REPLAYGAIN_TRACK_GAIN", "-3.21 dB"),
    Txxx("REPLAYGAIN_TRACK_PEAK", "0.912346"),
});
const TBytes kAlbumFrames = Concat({
    Txxx("REPLAYGAIN_ALBUM_GAIN", "+1.50 dB"),
    Txxx("REPLAYGAIN_ALBUM_PEAK", "0.980000"),
});

TBytes TagHeader(std::uint32_t size)
{
    return Concat({Text("ID3"), {3, 0, 0},
                   {static_cast<std::uint8_t>(size >> 21 & 0x7F), static_cast<std::uint8_t>(size >> 14 & 0x7F),
                    static_cast<std::uint8_t>(size >> 7 & 0x7F), static_cast<std::uint8_t>(size & 0x7F)}});
}

void WriteBytes(const std::filesystem::path& path, const TBytes& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The track's frames through a descriptor, as the splitter hands it over
// before the rename.
bool InsertThroughDescriptor(const std::filesystem::path& path, const TBytes& frames)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    const bool done = fd >= 0 && InsertTagFrames(fd, std::string(frames.begin(), frames.end()));
    if (fd >= 0) {
        ::close(fd);
    }
    return done;
}

} // namespace

TEST(ReplayGainTagsTest, FramesAsPlayersReadThem)
{
    EXPECT_EQ(ToBytes(RenderReplayGainFrames(EReplayGainTrack, -3.214, 0.9123456)), kTrackFrames);
    EXPECT_EQ(ToBytes(RenderReplayGainFrames(EReplayGainAlbum, 1.5, 0.98)), kAlbumFrames);
}

// Our own tag has 200 bytes of padding: the track's frames and then the
// album's go in front of the others, the tag keeps its size, the audio stays
// where it was, and the track total can still be patched into TRCK
// afterwards, on the identity the album write left.
TEST(ReplayGainTagsTest, IntoThePaddingOfOurTagThenTheTotal)
{
    CTempDir dir;
    const std::filesystem::path file = dir.Path() / "t.mp3";
    const TBytes audio = {0xFF, 0xFB, 0x90, 0x64, 1, 2, 3};
    std::ostringstream tag;
    WriteId3v23Tag(tag, L"Kapitel", L"", L"", L"", L"", L"7");
    const TBytes before = Concat({ToBytes(tag.str()), audio});
    WriteBytes(file, before);

    ASSERT_TRUE(InsertThroughDescriptor(file, kTrackFrames));
    TFileIdentity identity;
    {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        identity = IdentityOfDescriptor(fd);
        ::close(fd);
    }
    const TFileIdentity written = identity;
    ASSERT_TRUE(InsertTagFramesAt(WideFromPath(file), std::string(kAlbumFrames.begin(), kAlbumFrames.end()), identity));
    EXPECT_TRUE(identity.SameInode(written));

    const TBytes after = ReadFileBytes(file);
    ASSERT_EQ(after.size(), before.size());
    const std::size_t tagSize = before.size() - audio.size();
    const std::size_t framesSize = tagSize - 10 - 200;  // WriteId3v23Tag's padding
    const TBytes expected = Concat({
        TBytes(before.begin(), before.begin() + 10),  // header, same size
        kAlbumFrames,
        kTrackFrames,
        TBytes(before.begin() + 10, before.begin() + 10 + static_cast<std::ptrdiff_t>(framesSize)),  // TIT2 .. TRCK
        Zeros(200 - kTrackFrames.size() - kAlbumFrames.size()),
        audio,
    });
    EXPECT_EQ(after, expected);
    EXPECT_TRUE(PatchTrackTotal(WideFromPath(file), 12, identity));
}

TEST(ReplayGainTagsTest, TagGrowsOrIsPutInFrontThroughTheDescriptor)
{
    CTempDir dir;
    const std::filesystem::path file = dir.Path() / "t.mp3";
    // More than one block of the move, so the tail moves in pieces.
    TBytes audio = Concat({{0xFF, 0xFB, 0x90, 0x64}, Zeros(150000), Id3v1Tag()});
    for (std::size_t i = 0; i < audio.size(); i += 7) {
        audio[i] = static_cast<std::uint8_t>(i / 7);
    }
    const TBytes tit2 = Concat({Text("TIT2"), Be32(3), {0, 0}, {0}, Text("ab")});
    struct TCase {
        const char* name;
        TBytes before;
        TBytes expected;
    } cases[] = {
        {"no tag", audio,
         Concat({TagHeader(static_cast<std::uint32_t>(kTrackFrames.size() + 200)), kTrackFrames, Zeros(200), audio})},
        {"a tag without padding", Concat({TagHeader(13), tit2, audio}),
         Concat({TagHeader(static_cast<std::uint32_t>(kTrackFrames.size() + 13 + 200)), kTrackFrames, tit2,
                 Zeros(200), audio})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(file, c.before);
        ASSERT_TRUE(InsertThroughDescriptor(file, kTrackFrames));
        EXPECT_EQ(ReadFileBytes(file), c.expected);
    }
}

// The album's frames go only into the file the split wrote: not through a
// link put in its place, not into another file under its name.
TEST(ReplayGainTagsTest, AlbumFramesRefuseAReplacedTrack)
{
    CTempDir dir;
    namespace fs = std::filesystem;
    const fs::path file = dir.Path() / "t.mp3";
    const fs::path victim = dir.Path() / "victim.txt";
    const TBytes untouched = Concat({TagHeader(200), Zeros(200), Text("keep")});
    const std::string frames(kAlbumFrames.begin(), kAlbumFrames.end());

    WriteBytes(file, untouched);
    TFileIdentity original;
    {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        original = IdentityOfDescriptor(fd);
        ::close(fd);
    }
    fs::remove(file);
    WriteBytes(victim, untouched);
    fs::create_symlink(victim, file);
    TFileIdentity identity = original;
    std::wstring reason;
    EXPECT_FALSE(InsertTagFramesAt(WideFromPath(file), frames, identity, &reason));
    EXPECT_FALSE(reason.empty());

    fs::remove(file);
    WriteBytes(file, untouched);  // another file under the name
    identity = original;
    EXPECT_FALSE(InsertTagFramesAt(WideFromPath(file), frames, identity));
    EXPECT_EQ(ReadFileBytes(file), untouched);
    EXPECT_EQ(ReadFileBytes(victim), untouched);
    EXPECT_EQ(identity, original);
}
