/*
 * Tests the run record kept in a book's output folder. MakeRunRecord captures the settings and
 * sources, and IsSameRun compares two records. WriteRunRecord and ReadRunRecord store and load the
 * record as .korvane-run, and RemoveRecordedRun deletes the files it lists. The cases show which
 * changes make a different run, that awkward characters survive a round trip, that removal touches
 * only listed files inside the folder, and that a truncated or foreign file reads as no record.
 */
#include "library/RunRecord.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Utf8.h"
#include "engine/SplitRun.h"
#include "engine/TestSupport.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& bytes)
{
    // Binary mode keeps the file's size equal to the string's length, which the case where a
    // source grows by one byte relies on.
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(RunRecordTest, TellsTheSameRunFromAChangedOne)
{
    CTempDir dir;
    Write(dir.Path() / "Part 1.mp3", "aaaa");
    Write(dir.Path() / "Part 2.mp3", "bbbb");
    TSplitRunSettings settings;
    settings.sourcePaths = {WideFromPath(dir.Path() / "Part 1.mp3"), WideFromPath(dir.Path() / "Part 2.mp3")};
    // The baseline record. Each case changes a copy of the settings and compares a new record
    // against this one.
    const TRunRecord record = MakeRunRecord(settings);

    struct TCase {
        const char* name;
        std::function<void(TSplitRunSettings&)> change;
        bool same;
    };
    // Only a change of destination keeps the run the same. Any change to a split setting, to the
    // order or number of sources, or to a source's size makes it different.
    const std::vector<TCase> cases = {
        {"nothing", [](TSplitRunSettings&) {}, true},
        {"the destination alone", [](TSplitRunSettings& s) { s.destinationDir = L"/elsewhere"; }, true},
        {"track length", [](TSplitRunSettings& s) { s.trackLengthSeconds = 601; }, false},
        {"album", [](TSplitRunSettings& s) { s.tagOptions.album = L"Other"; }, false},
        {"no tags", [](TSplitRunSettings& s) { s.tagOptions.createTags = !s.tagOptions.createTags; }, false},
        {"files apart", [](TSplitRunSettings& s) { s.mergeBeforeSplit = false; }, false},
        {"best pause", [](TSplitRunSettings& s) { s.bestPauseWindowSeconds = 120; }, false},
        {"chapters found", [](TSplitRunSettings& s) { s.findChapters = true; }, false},
        {"chapters found where no marks", [](TSplitRunSettings& s) { s.findChaptersWithoutMarks = true; }, false},
        {"gain", [](TSplitRunSettings& s) { s.gainDb = 3; }, false},
        {"even loudness", [](TSplitRunSettings& s) { s.evenLoudness = true; }, false},
        {"ReplayGain", [](TSplitRunSettings& s) { s.replayGain = true; }, false},
        {"order", [](TSplitRunSettings& s) { std::swap(s.sourcePaths[0], s.sourcePaths[1]); }, false},
        {"a source less", [](TSplitRunSettings& s) { s.sourcePaths.pop_back(); }, false},
        {"a source grown", [&dir](TSplitRunSettings&) { Write(dir.Path() / "Part 2.mp3", "bbbbb"); }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an unchanged copy, so changes never add up. The grown file stays
        // grown, but that case comes last.
        TSplitRunSettings changed = settings;
        c.change(changed);
        // The settings are unchanged in the grown-file case, so the difference can only come from
        // the source file itself.
        EXPECT_EQ(IsSameRun(record, MakeRunRecord(changed)), c.same);
    }
}

TEST(RunRecordTest, WrittenRecordReadsBackAndRemovesOnlyItsFiles)
{
    CTempDir temp;
    // Gives the book folder a Path() one level below the temporary folder, so escape.mp3 can be
    // placed outside it.
    struct {
        fs::path path;
        const fs::path& Path() const { return path; }
    } dir{temp.Path() / "book"};
    fs::create_directory(dir.Path());
    TRunRecord record;
    // Newlines, a backslash and a ".." path. The round trip below shows they are stored without
    // breaking the record apart.
    record.settings = {"title=a\nb\\c", "prefix=Track"};
    record.sources = {"4 1 Part\n1.mp3"};
    record.tracks = {"Track 001.mp3", "Track\n002.mp3", "../escape.mp3"};
    record.playlist = "Book.m3u";
    record.length = 12'345'678'901;
    ASSERT_EQ(WriteRunRecord(WideFromPath(dir.Path()), record), "");
    // The temporary .part file does not remain after a successful write.
    EXPECT_FALSE(fs::exists(dir.Path() / ".korvane-run.part"));

    TRunRecord read;
    ASSERT_TRUE(ReadRunRecord(WideFromPath(dir.Path()), read));
    EXPECT_TRUE(IsSameRun(read, record));
    EXPECT_EQ(read.tracks, record.tracks);
    EXPECT_EQ(read.playlist, record.playlist);
    EXPECT_EQ(read.length, record.length);

    // The recorded names plus Track 003 and source.mp3, which are not in the record. Only those
    // last two must remain.
    for (const char* name : {"Track 001.mp3", "Track\n002.mp3", "Book.m3u", "Track 003.mp3", "source.mp3"}) {
        Write(dir.Path() / name, "x");
    }
    Write(dir.Path().parent_path() / "escape.mp3", "x");
    EXPECT_TRUE(RemoveRecordedRun(WideFromPath(dir.Path()), read));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Track 003.mp3", "source.mp3"}));
    // The "../escape.mp3" entry must not delete the file outside the book folder.
    EXPECT_TRUE(fs::exists(dir.Path().parent_path() / "escape.mp3"));
}

TEST(RunRecordTest, TruncatedOrForeignRecordIsNone)
{
    CTempDir dir;
    TRunRecord read;
    EXPECT_FALSE(ReadRunRecord(WideFromPath(dir.Path()), read));
    // Header and entries but no end line, so it reads as truncated.
    Write(dir.Path() / ".korvane-run", "korvane-run 1\nsetting a=1\ntrack Track 001.mp3\n");  // no "end"
    EXPECT_FALSE(ReadRunRecord(WideFromPath(dir.Path()), read));
    // A wrong header reads as no record, even with an end line.
    Write(dir.Path() / ".korvane-run", "something else\nend\n");
    EXPECT_FALSE(ReadRunRecord(WideFromPath(dir.Path()), read));
}
