/*
 * Tests that COutputFile writes its stream into a temporary file inside a directory opened with
 * CDirectoryHandle, and that Commit then gives it its final name. Each test gets a fresh CTempDir
 * and checks the results by reading the files back and listing the directory. The tests cover the
 * order of bytes across buffer boundaries, and replacing a link instead of writing through it.
 * They also cover refusing a temporary file that was swapped, removing an uncommitted file, and
 * the error codes for a missing directory.
 */
#include "engine/OutputFile.h"

#include <filesystem>
#include <fstream>
#include <numeric>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Names are sorted so that the comparisons with expected vectors do not depend on the order of
// directory iteration.
std::vector<fs::path> Entries(const fs::path& dir)
{
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

std::string ReadText(const fs::path& path)
{
    // Binary mode keeps every byte value unchanged, including the '\0' bytes written by the first
    // test.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The only entry whose name starts with ".korvane-": the temporary file.
fs::path TemporaryOf(const fs::path& dir)
{
    for (const fs::path& name : Entries(dir)) {
        // rfind with position 0 works as a starts-with test; when nothing matches, the empty path
        // returned below is what the caller asserts against.
        if (name.string().rfind(".korvane-", 0) == 0) return dir / name;
    }
    return {};
}

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(directory.Open(dir.Path().string()), 0); }

    CTempDir dir;
    CDirectoryHandle directory;
};

TEST_F(OutputFileTest, KeepsTheOrderOfSmallAndLargeWrites)
{
    // Writes smaller than the buffer, filling it exactly, spanning its end,
    // and larger than it (straight to the descriptor, behind what it holds).
    const std::size_t buffer = CDescriptorStreamBuf::kBufferSize;
    // In the third case, a write of buffer - 3 bytes followed by one of 7 bytes runs 4 bytes past
    // the buffer's end.
    const std::vector<std::vector<std::size_t>> cases = {
        {10, 4, 1},
        {buffer, 1, buffer},
        {buffer - 3, 7, buffer / 2, buffer / 2 + 1},
        {3, 3 * buffer + 5, 2, buffer + 1, 0, 17},
    };
    for (const auto& sizes : cases) {
        SCOPED_TRACE(sizes.size());
        COutputFile file;
        ASSERT_EQ(file.Create(directory.Descriptor()), 0);
        std::string expected;
        // Each byte continues one running sequence, so a write landing out of order shows up as
        // mismatched content.
        char next = 0;
        for (const std::size_t size : sizes) {
            std::string piece(size, '\0');
            for (char& c : piece) c = next++;
            file.Stream().write(piece.data(), static_cast<std::streamsize>(piece.size()));
            expected += piece;
        }
        file.Stream().put('!');
        expected += '!';
        ASSERT_EQ(file.Commit("out.bin"), 0);
        EXPECT_EQ(ReadText(dir.Path() / "out.bin"), expected);
        // Only the final name may remain, so the temporary file must be gone after the commit.
        EXPECT_EQ(Entries(dir.Path()), std::vector<fs::path>{"out.bin"});
    }
}

TEST_F(OutputFileTest, ReplacesALinkNamedLikeTheFileNotItsTarget)
{
    std::ofstream(dir.Path() / "victim.txt") << "keep me";
    fs::create_symlink(dir.Path() / "victim.txt", dir.Path() / "out.bin");
    COutputFile file;
    ASSERT_EQ(file.Create(directory.Descriptor()), 0);
    file.Stream() << "track";
    ASSERT_EQ(file.Commit("out.bin"), 0);
    EXPECT_FALSE(fs::is_symlink(dir.Path() / "out.bin"));
    EXPECT_EQ(ReadText(dir.Path() / "out.bin"), "track");
    EXPECT_EQ(ReadText(dir.Path() / "victim.txt"), "keep me");
}

TEST_F(OutputFileTest, ATemporaryNameSwappedWhileWritingIsNeverFollowedNorRenamed)
{
    // Another process replaces the temporary file by a link to a file of
    // its choice, or by a file of its own, between the create and the end.
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "link" : "file");
        std::ofstream(dir.Path() / "victim.txt") << "keep me";
        COutputFile file;
        ASSERT_EQ(file.Create(directory.Descriptor()), 0);
        file.Stream() << std::string(100'000, 'a');
        const fs::path temporary = TemporaryOf(dir.Path());
        ASSERT_FALSE(temporary.empty());
        fs::remove(temporary);
        if (link) {
            fs::create_symlink(dir.Path() / "victim.txt", temporary);
        } else {
            std::ofstream(temporary) << "theirs";
        }
        file.Stream() << std::string(100'000, 'b');

        // After the swap, the commit must fail and leave neither the final name nor the swapped
        // entry behind.
        EXPECT_EQ(file.Commit("out.bin"), kFileReplaced);
        EXPECT_EQ(ReadText(dir.Path() / "victim.txt"), "keep me");
        EXPECT_EQ(Entries(dir.Path()), std::vector<fs::path>{"victim.txt"});
        // Removing the victim lets the next iteration start from an empty directory.
        fs::remove(dir.Path() / "victim.txt");
    }
}

TEST_F(OutputFileTest, AFileNotCommittedLeavesNothing)
{
    {
        COutputFile file;
        ASSERT_EQ(file.Create(directory.Descriptor()), 0);
        file.Stream() << "half a track";
        // While the file is uncommitted, its temporary file is the only entry.
        EXPECT_EQ(Entries(dir.Path()).size(), 1u);
    }
    EXPECT_TRUE(Entries(dir.Path()).empty());

    CDirectoryHandle gone;
    // A missing directory gives ENOENT from Open, and a later Create with that handle fails with
    // EBADF.
    EXPECT_EQ(gone.Open((dir.Path() / "gone").string()), ENOENT);
    COutputFile file;
    EXPECT_EQ(file.Create(gone.Descriptor()), EBADF);
    EXPECT_EQ(DescribeFileError(ENOENT), L"No such file or directory");
}

}  // namespace
