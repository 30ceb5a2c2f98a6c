/*
 * Tests StreamReader, which reads a std::istream block by block into its own buffer and hands out
 * pointers into it. Peek(n, p) points p at the next n bytes without consuming them, Skip and
 * Discard move past bytes, and Current gives the read position. Results come back as EOk,
 * EEndOfFile or EReadError. A peek pointer is checked only before the next Skip, because a later
 * refill may move the buffered bytes.
 */
#include "mp3/StreamReader.h"

#include <cstring>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "mp3/FrameBytes.h"

namespace {

// The bytes are copied into the string, so the stream does not depend on the vector's lifetime.
std::istringstream Input(const TBytes& bytes)
{
    return std::istringstream(std::string(bytes.begin(), bytes.end()), std::ios::binary);
}

TEST(StreamReaderTest, PeekDoesNotMoveAndSkipDoes)
{
    const TBytes data = Junk(10);
    std::istringstream in = Input(data);
    StreamReader reader(in);
    const std::uint8_t* p = nullptr;

    // A 4-byte and then a 10-byte peek both start at offset 0, since peeking consumes nothing.
    ASSERT_EQ(reader.Peek(4, p), StreamReader::EOk);
    EXPECT_EQ(std::memcmp(p, data.data(), 4), 0);
    ASSERT_EQ(reader.Peek(10, p), StreamReader::EOk);
    EXPECT_EQ(std::memcmp(p, data.data(), 10), 0);

    reader.Skip(4);
    ASSERT_EQ(reader.Peek(6, p), StreamReader::EOk);
    EXPECT_EQ(std::memcmp(p, data.data() + 4, 6), 0);

    // More than remains: end of file, also though the refill delivered
    // bytes; the position stays and a smaller Peek still succeeds.
    EXPECT_EQ(reader.Peek(7, p), StreamReader::EEndOfFile);
    // A failed Peek also clears p.
    EXPECT_EQ(p, nullptr);
    reader.Skip(7);  // cannot be peeked, so nothing moves
    ASSERT_EQ(reader.Peek(6, p), StreamReader::EOk);
    EXPECT_EQ(std::memcmp(p, data.data() + 4, 6), 0);

    reader.Skip(6);
    EXPECT_EQ(reader.Peek(1, p), StreamReader::EEndOfFile);
    // At the end Current gives null, not a pointer past the data.
    EXPECT_EQ(reader.Current(), nullptr);
}

TEST(StreamReaderTest, StartsAtOffsetZeroOfAUsedStream)
{
    const TBytes data = Junk(100);
    std::istringstream in = Input(data);
    std::string sink(100, '\0');
    in.read(sink.data(), 100);
    // Reading past the end leaves eof and fail set, yet the reader must still deliver all 100
    // bytes from offset 0.
    in.get();  // past the end: eof and fail set
    StreamReader reader(in);
    const std::uint8_t* p = nullptr;
    ASSERT_EQ(reader.Peek(100, p), StreamReader::EOk);
    EXPECT_EQ(std::memcmp(p, data.data(), 100), 0);
}

TEST(StreamReaderTest, TailMovesToTheFrontAcrossRefills)
{
    // Three full refill blocks plus 123 bytes. Each byte depends on its position, so a byte taken
    // from a wrong offset fails the memcmp.
    TBytes data(3 * StreamReader::kRefillSize + 123);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    std::istringstream in = Input(data);
    StreamReader reader(in);
    const std::uint8_t* p = nullptr;
    std::size_t offset = 0;
    // Odd steps and peeks that reach over each block boundary.
    while (offset + 1000 <= data.size()) {
        ASSERT_EQ(reader.Peek(1000, p), StreamReader::EOk) << offset;
        ASSERT_EQ(std::memcmp(p, data.data() + offset, 1000), 0) << offset;
        ASSERT_EQ(reader.Current(), p);
        // Skipping 997 after a 1000-byte peek leaves 3 peeked bytes unconsumed, which each later
        // refill must keep. Current matching p shows a peek starts at the read position.
        reader.Skip(997);
        offset += 997;
    }
    // One peek larger than a whole block.
    ASSERT_EQ(reader.Peek(data.size() - offset, p), StreamReader::EOk);
    EXPECT_EQ(std::memcmp(p, data.data() + offset, data.size() - offset), 0);
    // One byte more than remains is end of file.
    EXPECT_EQ(reader.Peek(data.size() - offset + 1, p), StreamReader::EEndOfFile);
}

TEST(StreamReaderTest, EveryBlockSizeDeliversTheSameBytes)
{
    const TBytes data = Junk(5000);
    // The second constructor argument sets the block size; with 1, each 300-byte peek needs 300
    // separate reads.
    for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, StreamReader::kRefillSize}) {
        SCOPED_TRACE(block);
        std::istringstream in = Input(data);
        StreamReader reader(in, block);
        const std::uint8_t* p = nullptr;
        std::size_t offset = 0;
        while (offset + 300 <= data.size()) {
            ASSERT_EQ(reader.Peek(300, p), StreamReader::EOk) << offset;
            ASSERT_EQ(std::memcmp(p, data.data() + offset, 300), 0) << offset;
            reader.Skip(131);
            offset += 131;
        }
        // Discard moves over the rest without a peek, and BytesDelivered must then count all 5000
        // bytes whatever the block size.
        EXPECT_EQ(reader.Discard(data.size() - offset), StreamReader::EOk);
        EXPECT_EQ(reader.Peek(1, p), StreamReader::EEndOfFile);
        EXPECT_EQ(reader.BytesDelivered(), data.size());
    }
}

TEST(StreamReaderTest, StreamThatGrowsAfterItsSizeWasTakenIsReadToItsNewEnd)
{
    // Blocks are cut to the size the stream had when the reader was made;
    // what was appended since must still be read, not taken for the end.
    const TBytes data = Junk(3000);
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    stream.write(reinterpret_cast<const char*>(data.data()), 10);
    StreamReader reader(stream);
    stream.seekp(0, std::ios::end);
    stream.write(reinterpret_cast<const char*>(data.data() + 10), static_cast<std::streamsize>(data.size() - 10));
    const std::uint8_t* p = nullptr;
    // 3000 is a multiple of 3, so the last peek ends exactly at the new end and only the next byte
    // is end of file.
    for (std::size_t offset = 0; offset + 3 <= data.size(); offset += 3) {
        ASSERT_EQ(reader.Peek(3, p), StreamReader::EOk) << offset;
        ASSERT_EQ(std::memcmp(p, data.data() + offset, 3), 0) << offset;
        reader.Skip(3);
    }
    EXPECT_EQ(reader.Peek(1, p), StreamReader::EEndOfFile);
}

TEST(StreamReaderTest, FailedStreamIsAReadError)
{
    std::istringstream in = Input(Junk(10));
    StreamReader reader(in);
    // Badbit set after construction makes the next Peek a read error rather than end of file.
    in.setstate(std::ios::badbit);
    const std::uint8_t* p = nullptr;
    EXPECT_EQ(reader.Peek(1, p), StreamReader::EReadError);
    EXPECT_EQ(p, nullptr);
}

}  // namespace
