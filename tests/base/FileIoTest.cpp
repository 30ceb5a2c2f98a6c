#include "base/FileIo.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

std::vector<std::uint8_t> Pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    return bytes;
}

// A pipe takes at most its capacity (64 KiB) per write: a megabyte arrives
// only if the short writes are continued where they stopped.
TEST(FileIoTest, WriteFullyContinuesShortWrites)
{
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    const std::vector<std::uint8_t> sent = Pattern(1 << 20);
    std::vector<std::uint8_t> received;
    std::thread reader([&] {
        std::uint8_t block[4096];
        for (ssize_t n; (n = ::read(ends[0], block, sizeof block)) > 0;) {
            received.insert(received.end(), block, block + n);
        }
    });
    EXPECT_EQ(WriteFully(ends[1], sent.data(), sent.size()), 0);
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    EXPECT_EQ(received, sent);
}

TEST(FileIoTest, PositionedTransfersAndTheirFailures)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const int fd = ::fileno(file);
    const std::vector<std::uint8_t> bytes = Pattern(3000);
    ASSERT_EQ(WriteFullyAt(fd, 0, bytes.data(), bytes.size()), 0);
    const std::uint8_t patch[] = {0xAA, 0xBB};
    ASSERT_EQ(WriteFullyAt(fd, 1000, patch, sizeof patch), 0);
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 0) << "positioned writes leave the file position";

    std::vector<std::uint8_t> back(10);
    ASSERT_EQ(ReadFullyAt(fd, 995, back.data(), back.size()), 0);
    const std::vector<std::uint8_t> expected = {bytes[995], bytes[996], bytes[997], bytes[998], bytes[999],
                                                0xAA,       0xBB,       bytes[1002], bytes[1003], bytes[1004]};
    EXPECT_EQ(back, expected);

    // The end of the file comes before the bytes asked for: no endless loop,
    // and no success.
    EXPECT_EQ(ReadFullyAt(fd, 2995, back.data(), back.size()), EIO);
    std::fclose(file);
    EXPECT_EQ(WriteFully(-1, patch, sizeof patch), EBADF);
    EXPECT_EQ(ReadFullyAt(-1, 0, back.data(), 1), EBADF);
}

}  // namespace
