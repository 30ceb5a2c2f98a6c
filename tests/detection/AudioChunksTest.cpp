/*
 * Tests AudioChunks, a byte buffer held as a sequence of non-empty chunks whose cumulative end
 * offsets GetChunkEnd exposes. Buffers built with MakeChunks carry their position in every byte.
 * They are then split with MoveTail, combined with PrependChunks, AppendChunks and Set, and
 * written with Flush. After each step the byte order and the ExpectInvariants rules are checked.
 * Later tests give the buffer a spill directory and a memory limit, so bytes beyond the limit go
 * to files. They also count frames per bitrate index through the same cuts, copies and spills.
 */
#include "detection/AudioChunks.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using TBytes = std::vector<std::uint8_t>;
using TEnds = std::vector<std::size_t>;

// A buffer of chunks with the given sizes; byte k of the whole buffer is
// first + k (mod 256), so order and origin of every byte are visible.
AudioChunks MakeChunks(const std::vector<std::size_t>& sizes, std::uint8_t first = 0)
{
    AudioChunks chunks;
    std::uint8_t next = first;
    for (std::size_t size : sizes) {
        TBytes bytes(size);
        for (std::uint8_t& b : bytes) {
            // next is 8 bits wide, so it wraps from 255 to 0, and buffers above 256 bytes repeat
            // values.
            b = next++;
        }
        chunks.Append(bytes.data(), bytes.size());
    }
    return chunks;
}

// Reads the whole buffer, spilled bytes included, into one vector.
TBytes Bytes(const AudioChunks& chunks)
{
    return chunks.ReadBytes(0, chunks.GetSize());
}

// Collects the running end offset of each chunk; chunks of 4, 1, 3 and 2 bytes give 4, 5, 8, 10.
TEnds Ends(const AudioChunks& chunks)
{
    TEnds ends;
    for (std::size_t i = 0; i < chunks.GetChunkCount(); ++i) {
        ends.push_back(chunks.GetChunkEnd(i));
    }
    return ends;
}

// Rules every buffer keeps: one end per chunk, strictly rising ends (so no empty chunk), the last
// end equal to the size, and IsEmpty exactly when the size is 0.
void ExpectInvariants(const AudioChunks& chunks)
{
    const TEnds ends = Ends(chunks);
    EXPECT_EQ(chunks.GetChunkCount(), ends.size());
    EXPECT_EQ(chunks.IsEmpty(), chunks.GetSize() == 0);
    if (ends.empty()) {
        EXPECT_EQ(chunks.GetSize(), 0u);
        return;
    }
    std::size_t previous = 0;
    for (std::size_t end : ends) {
        EXPECT_GT(end, previous) << "chunks are never empty";
        previous = end;
    }
    EXPECT_EQ(ends.back(), chunks.GetSize());
}

TEST(AudioChunksTest, AppendOfNoBytesAddsNoChunk)
{
    AudioChunks chunks = MakeChunks({3});
    const std::uint8_t byte = 7;
    // A zero-length append adds no chunk; an empty chunk would break the strictly rising ends.
    chunks.Append(&byte, 0);
    EXPECT_EQ(Ends(chunks), (TEnds{3}));
    chunks.Append(&byte, 1);
    EXPECT_EQ(Ends(chunks), (TEnds{3, 4}));
    EXPECT_EQ(Bytes(chunks), (TBytes{0, 1, 2, 7}));
}

TEST(AudioChunksTest, MoveTailSplitsWithoutLosingOrReorderingBytes)
{
    struct TCase {
        const char* name;
        std::size_t index;
        TEnds kept;
        TEnds moved;
    };
    // Chunks of 4, 1, 3 and 2 bytes: ends 4, 5, 8, 10.
    const std::vector<TCase> cases = {
        {"index 0 moves everything", 0, {}, {4, 5, 8, 10}},
        {"index 1", 1, {4}, {1, 4, 6}},
        {"index 3", 3, {4, 5, 8}, {2}},
        {"index equal to the count moves nothing", 4, {4, 5, 8, 10}, {}},
        {"index beyond the count moves nothing", 9, {4, 5, 8, 10}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        AudioChunks chunks = MakeChunks({4, 1, 3, 2});
        const TBytes before = Bytes(chunks);
        // rest starts with bytes from 200 upward, so any leftover of its old content would show up
        // in the joined comparison.
        AudioChunks rest = MakeChunks({7, 7}, 200);  // replaced, not appended to
        chunks.MoveTail(c.index, rest);

        EXPECT_EQ(Ends(chunks), c.kept);
        EXPECT_EQ(Ends(rest), c.moved);
        TBytes joined = Bytes(chunks);
        const TBytes tail = Bytes(rest);
        joined.insert(joined.end(), tail.begin(), tail.end());
        // Kept bytes followed by moved bytes must equal the original, so nothing is lost,
        // duplicated or reordered.
        EXPECT_EQ(joined, before);
        ExpectInvariants(chunks);
        ExpectInvariants(rest);
    }
}

TEST(AudioChunksTest, PrependAndAppendShiftTheChunkEnds)
{
    struct TCase {
        const char* name;
        std::vector<std::size_t> own;
        std::vector<std::size_t> other;
        bool prepend;
        TEnds ends;
    };
    const std::vector<TCase> cases = {
        {"prepend 2 x 100 before 3 x 50", {50, 50, 50}, {100, 100}, true, {100, 200, 250, 300, 350}},
        {"append 2 x 100 after 3 x 50", {50, 50, 50}, {100, 100}, false, {50, 100, 150, 250, 350}},
        {"prepend onto an empty buffer", {}, {100, 100}, true, {100, 200}},
        {"append onto an empty buffer", {}, {100, 100}, false, {100, 200}},
        {"prepend an empty buffer", {50, 50}, {}, true, {50, 100}},
        {"append an empty buffer", {50, 50}, {}, false, {50, 100}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        AudioChunks chunks = MakeChunks(c.own, 0);
        // Starting at 128 makes the other buffer's bytes differ from the own ones, so the expected
        // order tells prepend from append.
        const AudioChunks other = MakeChunks(c.other, 128);
        TBytes expected = c.prepend ? Bytes(other) : Bytes(chunks);
        const TBytes second = c.prepend ? Bytes(chunks) : Bytes(other);
        expected.insert(expected.end(), second.begin(), second.end());

        if (c.prepend) {
            chunks.PrependChunks(other);
        } else {
            chunks.AppendChunks(other);
        }
        // Prepending shifts every own end by the other's size (50 becomes 250), while appending
        // stacks the other's ends on top of the own size.
        EXPECT_EQ(Ends(chunks), c.ends);
        EXPECT_EQ(Bytes(chunks), expected);
        ExpectInvariants(chunks);
    }
}

TEST(AudioChunksTest, CombiningABufferWithItselfDoublesIt)
{
    AudioChunks appended = MakeChunks({2, 1});
    // Source and target are one object; the result must come from the content as it was before the
    // call, doubling 3 bytes to 6.
    appended.AppendChunks(appended);
    EXPECT_EQ(Ends(appended), (TEnds{2, 3, 5, 6}));
    EXPECT_EQ(Bytes(appended), (TBytes{0, 1, 2, 0, 1, 2}));

    AudioChunks prepended = MakeChunks({2, 1});
    prepended.PrependChunks(prepended);
    EXPECT_EQ(Ends(prepended), (TEnds{2, 3, 5, 6}));
    EXPECT_EQ(Bytes(prepended), (TBytes{0, 1, 2, 0, 1, 2}));

    AudioChunks set = MakeChunks({2, 1});
    // Setting a buffer to itself leaves it unchanged.
    set.Set(set);
    EXPECT_EQ(Ends(set), (TEnds{2, 3}));
}

TEST(AudioChunksTest, SetReplacesTheContent)
{
    AudioChunks chunks = MakeChunks({5, 5, 5});
    const AudioChunks other = MakeChunks({1, 2}, 50);
    chunks.Set(other);
    EXPECT_EQ(Ends(chunks), (TEnds{1, 3}));
    EXPECT_EQ(Bytes(chunks), (TBytes{50, 51, 52}));
    // Setting from an empty buffer removes every chunk.
    chunks.Set(AudioChunks());
    EXPECT_TRUE(chunks.IsEmpty());
    EXPECT_EQ(chunks.GetChunkCount(), 0u);
}

TEST(AudioChunksTest, FlushWritesEverythingOnceAndEmpties)
{
    struct TCase {
        const char* name;
        std::vector<std::size_t> sizes;
        bool failingStream;
    };
    const std::vector<TCase> cases = {
        {"empty buffer writes nothing", {}, false},
        {"three chunks", {3, 1, 2}, false},
        {"failed write still empties", {3, 1, 2}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        AudioChunks chunks = MakeChunks(c.sizes, 65);
        const TBytes bytes = Bytes(chunks);
        std::ostringstream out;
        if (c.failingStream) {
            // badbit is set before the write, so the stream accepts nothing.
            out.setstate(std::ios::badbit);
        }
        // Flush empties the buffer whether or not the stream took the bytes.
        chunks.Flush(out);
        EXPECT_TRUE(chunks.IsEmpty());
        EXPECT_EQ(chunks.GetChunkCount(), 0u);
        EXPECT_EQ(out.fail(), c.failingStream);
        const std::string expected = c.failingStream ? "" : std::string(bytes.begin(), bytes.end());
        EXPECT_EQ(out.str(), expected);
    }
}

TEST(AudioChunksTest, KeepsItsStorageAcrossClearAndFlush)
{
    AudioChunks chunks = MakeChunks({1000, 1000, 1000});
    // Capacity after 3000 bytes in memory, the reference for the later checks.
    const std::size_t storage = chunks.GetMemoryCapacity();
    chunks.Clear();
    EXPECT_TRUE(chunks.IsEmpty());
    EXPECT_EQ(chunks.GetChunkCount(), 0u);

    const TBytes frame(1500, 9);
    chunks.Append(frame.data(), frame.size());
    // 3000 bytes again, now as two chunks of 1500, fit the kept storage without growing it.
    chunks.Append(frame.data(), frame.size());
    EXPECT_EQ(chunks.GetMemoryCapacity(), storage);

    std::ostringstream out;
    chunks.Flush(out);
    // Set copies 2000 bytes into the same storage.
    chunks.Set(MakeChunks({2000}));
    EXPECT_EQ(chunks.GetMemoryCapacity(), storage);
}

// A buffer that spills to a file beyond a small memory limit keeps every
// byte in order through appends, cuts (inside the spilled part, at its edge
// and behind it), copies and the final write, and holds no more than the
// limit plus one chunk in memory.
TEST(AudioChunksTest, SpilledBytesComeBackInOrder)
{
    // The process id keeps concurrent test runs from sharing a directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("chunks-spill-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct TCase {
        const char* name;
        std::size_t limit;
        std::size_t cut;
    };
    // 40 chunks of 7 to 13 bytes, about 400 bytes.
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < 40; ++i) {
        // Sizes cycle from 7 to 13, 395 bytes in all; 13, the largest chunk, sets the memory
        // bounds below.
        sizes.push_back(7 + i % 7);
    }
    const std::vector<TCase> cases = {
        {"cut inside the spilled bytes", 64, 3},
        {"cut behind them", 64, 38},
        {"everything but the last chunk spilled", 10, 20},
        {"cut at 0", 64, 0},
        {"limit above the size: nothing spills", 100000, 17},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioChunks plain = MakeChunks(sizes, 3);
        AudioChunks chunks;
        chunks.SetSpillDirectory(dir.string(), c.limit);
        AudioChunks rest;
        // rest gets the same spill setup, so a cut can move spilled bytes into another spilling
        // buffer.
        rest.SetSpillDirectory(dir.string(), c.limit);
        chunks.AppendChunks(plain);
        // Spilling happens exactly when the limit is below the 395 bytes appended.
        EXPECT_EQ(chunks.GetSpilledSize() > 0, c.limit < plain.GetSize());
        EXPECT_LE(chunks.GetSize() - chunks.GetSpilledSize(), c.limit + 13);
        // Nor does its storage outgrow the limit (or the one chunk above it).
        EXPECT_LE(chunks.GetMemoryCapacity(), std::max<std::size_t>(c.limit, 13));
        EXPECT_EQ(Ends(chunks), Ends(plain));
        EXPECT_EQ(Bytes(chunks), Bytes(plain));
        // The first, a middle and the last chunk, read through GetChunk and through byte offsets,
        // must agree.
        for (const std::size_t i : {std::size_t{0}, std::size_t{5}, std::size_t{39}}) {
            const std::size_t begin = i == 0 ? 0 : plain.GetChunkEnd(i - 1);
            EXPECT_EQ(chunks.GetChunk(i), plain.ReadBytes(begin, plain.GetChunkEnd(i)));
        }

        chunks.MoveTail(c.cut, rest);
        ExpectInvariants(chunks);
        ExpectInvariants(rest);
        TBytes joined = Bytes(chunks);
        const TBytes tail = Bytes(rest);
        joined.insert(joined.end(), tail.begin(), tail.end());
        EXPECT_EQ(joined, Bytes(plain));

        // The kept part grows again behind the cut, then is written.
        chunks.AppendChunks(rest);
        std::ostringstream out;
        chunks.Flush(out);
        const TBytes all = Bytes(plain);
        EXPECT_EQ(out.str(), std::string(all.begin(), all.end()));
        EXPECT_TRUE(chunks.IsEmpty());
        EXPECT_EQ(chunks.GetSpilledSize(), 0u);
    }
    // The spill files are unnamed: nothing is left in the directory.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    // remove_all also clears anything a failed check left behind.
    std::filesystem::remove_all(dir);
}

// Frames of 8 bytes whose header carries the given bitrate indexes.
AudioChunks FramesOfBitrates(const std::vector<unsigned>& indexes)
{
    AudioChunks chunks;
    for (const unsigned index : indexes) {
        // The index goes into the upper four bits of the third byte; every other byte is the same
        // in every frame.
        const TBytes frame = {0xFF, 0xFB, static_cast<std::uint8_t>(index << 4 | 0x04), 0x64, 1, 2, 3, 4};
        chunks.Append(frame.data(), frame.size());
    }
    return chunks;
}

// The counts match the indexes the buffer holds, and "mixed" means more than one.
void ExpectBitrates(const AudioChunks& chunks, const std::vector<unsigned>& indexes)
{
    // kinds counts how many of the 16 possible indexes occur at least once.
    std::size_t kinds = 0;
    for (unsigned index = 0; index < 16; ++index) {
        const auto n = static_cast<std::size_t>(std::count(indexes.begin(), indexes.end(), index));
        EXPECT_EQ(chunks.GetBitrateIndexCount(index), n) << "index " << index;
        kinds += n > 0 ? 1 : 0;
    }
    EXPECT_EQ(chunks.HasMixedBitrates(), kinds > 1);
}

TEST(AudioChunksTest, CountsFramesPerBitrateThroughCutsCopiesAndSpills)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("chunks-rates-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct TCase {
        const char* name;
        std::vector<unsigned> frames;
        std::size_t cut;
        std::size_t limit;  // memory limit of both buffers (spills below 8 x frames)
        std::vector<unsigned> kept;
        std::vector<unsigned> moved;
    };
    // A limit of 1000 keeps these few 8-byte frames in memory; a limit of 16 holds two frames, so
    // the six-frame cases (48 bytes) spill.
    const std::vector<TCase> cases = {
        {"one bitrate stays one", {9, 9, 9, 9}, 2, 1000, {9, 9}, {9, 9}},
        {"the change moves to the next track", {9, 9, 10, 10}, 2, 1000, {9, 9}, {10, 10}},
        {"the change stays in the track", {9, 10, 9, 9}, 3, 1000, {9, 10, 9}, {9}},
        {"cut at 0 moves the mix", {9, 10}, 0, 1000, {}, {9, 10}},
        {"cut behind the last frame moves nothing", {9, 10}, 2, 1000, {9, 10}, {}},
        {"spilled: the change moves to the next track", {9, 9, 9, 9, 10, 10}, 4, 16, {9, 9, 9, 9}, {10, 10}},
        {"spilled: cut inside the spilled bytes", {9, 10, 10, 10, 10, 10}, 1, 16, {9}, {10, 10, 10, 10, 10}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        AudioChunks chunks;
        chunks.SetSpillDirectory(dir.string(), c.limit);
        AudioChunks rest;
        rest.SetSpillDirectory(dir.string(), c.limit);
        chunks.AppendChunks(FramesOfBitrates(c.frames));
        ExpectBitrates(chunks, c.frames);

        // Counts follow the bytes: after the cut each buffer counts only the frames it holds,
        // including frames that went through the spill.
        chunks.MoveTail(c.cut, rest);
        ExpectBitrates(chunks, c.kept);
        ExpectBitrates(rest, c.moved);

        // Silence of another bitrate in front mixes any track with frames.
        rest.PrependChunks(FramesOfBitrates({14}));
        std::vector<unsigned> withSilence = c.moved;
        withSilence.push_back(14);
        ExpectBitrates(rest, withSilence);

        // The next track starts from what moved; the written one is gone.
        std::ostringstream out;
        chunks.Flush(out);
        // Flush resets the counts along with the bytes.
        ExpectBitrates(chunks, {});
        chunks.Set(rest);
        ExpectBitrates(chunks, withSilence);
        // Moving transfers the counts; the moved-from buffer reports none.
        const AudioChunks taken = std::move(chunks);
        ExpectBitrates(taken, withSilence);
        ExpectBitrates(chunks, {});  // NOLINT(bugprone-use-after-move): emptied by the move
    }
    std::filesystem::remove_all(dir);
}

TEST(AudioChunksTest, ChunksTooShortForAHeaderAreNotCounted)
{
    AudioChunks chunks = FramesOfBitrates({9});
    const TBytes stub = {0xFF, 0xFB, 0xA0};
    // The three-byte chunk is stored but adds to no index count.
    chunks.Append(stub.data(), stub.size());
    ExpectBitrates(chunks, {9});
}

TEST(AudioChunksTest, WithoutAUsableSpillDirectoryEverythingStaysInMemory)
{
    AudioChunks chunks;
    // The directory does not exist, so nothing spills even though 40 bytes exceed the limit of 16,
    // and reads still return every byte.
    chunks.SetSpillDirectory("/nonexistent/korvane-spill", 16);
    const AudioChunks plain = MakeChunks({10, 10, 10, 10});
    chunks.AppendChunks(plain);
    EXPECT_EQ(chunks.GetSpilledSize(), 0u);
    EXPECT_EQ(Bytes(chunks), Bytes(plain));
}

}  // namespace
