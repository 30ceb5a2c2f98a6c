/*
 * Tests CMp3Parser by feeding it byte streams built with the FrameBytes helpers and comparing a
 * compact transcript of its answers, and the exact log lines it writes, against expected values.
 * Walk is the core: it calls ReadFrame until end of file or read error, tracks the byte offset
 * where each item must start, checks each item's bytes against the source, and folds repeated
 * answers into "name:size*count". The fixture clears the log before every test, and table-driven
 * tests clear it again per case, because expectations list every line in order. Further tests
 * cover refill boundaries, a stream that shrinks, a throwing stream buffer, random input and fake
 * headers, and they call the VBR probes and byte predicates directly.
 */
#include "mp3/Mp3Parser.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "mp3/FrameBytes.h"

namespace {

// Every built frame is its header word followed by zeros, so a run of these frames ends in zero
// bytes; the fake-header test builds frames with a non-zero body for that reason.
const TBytes kFrame = MakeFrame(0xFFFB9064);        // MPEG-1 L3 128 kbit/s 44.1 kHz, 417 bytes
const TBytes kPadded = MakeFrame(0xFFFB9264);       // the same, padded: 418 bytes
const TBytes kSmall = MakeFrame(0xFFF31000);        // MPEG-2 L3 8 kbit/s 22.05 kHz, 26 bytes
const TBytes kMono22 = MakeFrame(0xFFF390C4);       // MPEG-2 L3 80 kbit/s 22.05 kHz mono, 261 bytes

// Xing header with all four fields, behind the 32 bytes of MPEG-1 stereo side info.
const TBytes kXingFrame = With(kFrame, 36, Concat({
    Text("Xing"), Be32(0xF),  // tag, flags: frames, bytes, table of contents, scale
    Be32(2), Be32(1251),      // frames, bytes
    TBytes(100, 0), Be32(57), // table of contents, scale
}));
// The VBRI fields sit at the same offset 36 as the Xing tag; the byte count 41700 is 100 frames of
// 417 bytes, matching the frame count that follows.
const TBytes kVbriFrame = With(kFrame, 36, Concat({
    Text("VBRI"), Be16(1), Be16(576), Be16(75),  // tag, version, delay, quality
    Be32(41700), Be32(100),                      // bytes, frames
}));

// Maps each answer code to its transcript token; a code outside the switch falls through to "code"
// plus its number, so an unknown answer shows up in the transcript instead of matching by
// accident.
std::string ResultName(int result)
{
    switch (static_cast<EReadFrameResult>(result)) {
    case EFrame: return "frame";
    case EVbrInfoFrame: return "vbrinfo";
    case EId3v1Tag: return "id3v1";
    case EId3v2Tag: return "id3v2";
    case EEndOfFile: return "eof";
    case EReadError: return "error";
    case EInvalidFrame: return "invalid";
    case ENoSync: return "nosync";
    case ESkippedBlock: return "block";
    }
    return "code" + std::to_string(result);
}

// Reads the stream to its end and describes every answer as "name:size"
// ("nosync" and "invalid" without size, "eof" without size when nothing could
// be read), runs of the same answer as "name:size*count". Each item's bytes
// are checked against the stream at the offset where the parser must be.
std::string Walk(std::istream& in, const TBytes& stream, std::size_t readBlock = StreamReader::kRefillSize)
{
    // The read block size is passed on so tests can force the reader to refill after a few bytes.
    CMp3Parser parser(in, readBlock);
    std::vector<std::string> tokens;
    std::size_t offset = 0;
    // The call cap stops a parser that never reaches end of file; the transcript then ends without
    // "eof" and the comparison fails instead of hanging.
    for (int calls = 0; calls < 10'000'000; ++calls) {
        TMp3Item item;
        const int result = parser.ReadFrame(item);
        EXPECT_NE(result, 0);
        // End-of-file and read-error answers take no ItemOffset; for them the offset predicted by
        // the previous step is where any leftover bytes must start.
        if (result != EEndOfFile && result != EReadError) {
            offset = static_cast<std::size_t>(parser.ItemOffset());
        }
        // Items without data skip the byte check; the large ID3v2 tag test shows a skipped tag
        // comes back with a null data pointer.
        if (item.data != nullptr) {
            EXPECT_LE(offset + item.size, stream.size());
            EXPECT_EQ(std::memcmp(item.data, stream.data() + offset, item.size), 0) << "at " << offset;
        }
        // Only frame answers carry a header, and the header's frame size must equal the item size,
        // so a frame is never returned shorter or longer than its header says.
        const bool frame = result == EFrame || result == EVbrInfoFrame;
        EXPECT_EQ(item.header != nullptr, frame);
        if (frame) {
            EXPECT_EQ(item.header->frameSize, item.size);
        }

        std::string token = ResultName(result);
        // Tokens for nosync and invalid get no size; eof and error get one only when bytes were
        // left over, as in "eof:1".
        if (result == EFrame || result == EVbrInfoFrame || result == EId3v1Tag || result == EId3v2Tag || result == ESkippedBlock ||
            ((result == EEndOfFile || result == EReadError) && item.size != 0)) {
            token += ":" + std::to_string(item.size);
        }
        tokens.push_back(token);
        if (result == EEndOfFile || result == EReadError) {
            break;
        }
        // Predicts where the next item starts: an invalid answer moves on by one byte, every other
        // answer by its size. Example: after the wrong-rate frame, "invalid nosync*416" covers 1 +
        // 416 = 417 bytes, exactly the first frame.
        offset += result == EInvalidFrame ? 1 : item.size;
    }

    std::string summary;
    // Folds runs: the tokens frame:417, frame:417, eof become "frame:417*2 eof".
    for (std::size_t i = 0; i < tokens.size();) {
        std::size_t run = 1;
        while (i + run < tokens.size() && tokens[i + run] == tokens[i]) {
            ++run;
        }
        summary += (summary.empty() ? "" : " ") + tokens[i] + (run > 1 ? "*" + std::to_string(run) : "");
        i += run;
    }
    return summary;
}

std::string Walk(const TBytes& stream, std::size_t readBlock = StreamReader::kRefillSize)
{
    // The source bytes are kept alongside the stream so Walk can compare each item's data against
    // them.
    std::istringstream in(std::string(stream.begin(), stream.end()), std::ios::binary);
    return Walk(in, stream, readBlock);
}

// Logged once whenever the reader reaches the end; in most cases it is the last line, but a header
// cut short logs its error after it.
const std::wstring kEofLine = L"INFO: MP3 parser: StreamReader::EEndOfFile\n";

class Mp3ParserTest : public ::testing::Test {
protected:
    // Echo is turned off and the log cleared so GetLogLines returns only this test's lines.
    void SetUp() override
    {
        SetLogEcho(false);
        ClearLog();
    }
};

// One scenario: the stream, its expected transcript, and every log line it must produce, in order.
struct TStreamCase {
    const char* name;
    TBytes stream;
    std::string items;
    std::vector<std::wstring> log;
};

TEST_F(Mp3ParserTest, ReadsStreamsItemByItem)
{
    // The tag's size field claims 5000 body bytes, but only the 10-byte header is kept, so the tag
    // runs past the end of the stream.
    TBytes id3v2HeaderOnly = Id3v2Tag(5000);
    id3v2HeaderOnly.resize(10);
    // A sync word alone among junk: no following header can confirm it.
    TBytes junkThenSync = Concat({Junk(10), Be32(0xFFFB9064), Junk(600)});

    // Worked sizes: in "a lone sync word", invalid plus nosync*516 is 517 bytes, the lone 417-byte
    // frame and 100 junk bytes; in "truncated last frame", 1 + 3 + 196 = 200 bytes, and the
    // padding starts at 2 * 417 + 4 = 838.
    const std::vector<TStreamCase> cases = {
        {"empty stream", {}, "eof", {kEofLine}},
        {"tags around frames",
         Concat({Id3v2Tag(1024), kFrame, kPadded, kFrame, Id3v1Tag()}),
         "id3v2:1034 frame:417 frame:418 frame:417 id3v1:128 eof",
         {L"INFO: ID3v2 tag (1034 bytes)\n", L"INFO: ID3v1 tag (128 bytes)\n", kEofLine}},
        {"last frame has nothing behind it", Frames(kFrame, 2), "frame:417*2 eof", {kEofLine}},
        {"two stray bytes at the end", Concat({Frames(kFrame, 2), {0x00, 0xFF}}), "frame:417*2 eof",
         {kEofLine}},
        {"garbage between frames: the frame before it was announced by its predecessor and stays",
         Concat({Frames(kFrame, 2), Junk(100), Frames(kFrame, 2)}), "frame:417*2 nosync*100 frame:417*2 eof",
         {kEofLine}},
        {"a lone sync word in garbage is no frame",
         Concat({Frames(kFrame, 2), Junk(10), kFrame, Junk(100), Frames(kFrame, 2)}),
         "frame:417*2 nosync*10 invalid nosync*516 frame:417*2 eof",
         {L"ERROR: Start of next frame not found. Lost sync.\n", kEofLine}},
        {"a frame of another sample rate confirms no first frame, and garbage behind it confirms nothing",
         Concat({kFrame, MakeFrame(0xFFFB9864), Junk(100), Frames(kFrame, 2)}),
         "invalid nosync*416 invalid nosync*675 frame:417*2 eof",
         {L"ERROR: Start of next frame not found. Lost sync.\n", L"ERROR: Start of next frame not found. Lost sync.\n",
          kEofLine}},
        {"truncated last frame", Concat({Frames(kFrame, 2), TBytes(kFrame.begin(), kFrame.begin() + 200)}),
         "frame:417*2 invalid nosync*3 block:196 eof",
         {L"ERROR: Could not read frame data.\n", L"INFO: Skipped zero padding (196 bytes) at offset 838\n", kEofLine}},
        {"a header whose frame would run past the end hides no frame behind it",
         Concat({kFrame, Be32(0xFFFBE064), Junk(20), Frames(kFrame, 2)}), "frame:417 invalid nosync*23 frame:417*2 eof",
         {L"ERROR: Could not read frame data.\n", kEofLine}},
        {"header cut after three bytes", Concat({kFrame, {0xFF, 0xFB, 0x90}}), "frame:417 eof:1",
         {kEofLine, L"ERROR: Could not read Mpeg audio header.\n"}},
        {"free-format frame", Concat({Be32(0xFFFB0064), TBytes(400, 0), Frames(kFrame, 2)}),
         "nosync*404 frame:417*2 eof",
         {L"WARN: MPEG Audio Header: Free format is used (bitrate and frame size is unknown).\n",
          L"ERROR: Free bitrates are not supported (frame size unknown).\n", kEofLine}},
        {"invalid header", Concat({Be32(0xFFFBF064), Frames(kFrame, 2)}), "nosync*4 frame:417*2 eof",
         {L"WARN: MPEG Audio Header: Invalid bitrate index.\n",
          L"WARN: MPEG Audio Header: Invalid values (id=3, layer=1, bitrate=15, frequency=0)\n",
          L"WARN: Mpeg audio header is invalid.\n", kEofLine}},
        {"ID3v2 size past the end: the frames behind it are still found",
         Concat({id3v2HeaderOnly, Frames(kFrame, 2)}), "nosync*10 frame:417*2 eof",
         {L"INFO: ID3v2 tag (5010 bytes)\n", L"ERROR: Could not read ID3v2 tag data.\n", kEofLine}},
        {"TAG too close to the end is no tag", Concat({Text("TAG"), Junk(2), Frames(kSmall, 3)}),
         "nosync*5 frame:26*3 eof",
         {L"INFO: ID3v1 tag (128 bytes)\n", L"ERROR: Could not read ID3v1 tag data.\n", kEofLine}},
        {"Xing frame first", Concat({kXingFrame, Frames(kFrame, 2)}), "vbrinfo:417 frame:417*2 eof",
         {L"INFO: IsXingFrame: Xing VBR frame found.\n", L"INFO: XING VBR frames: 2\n",
          L"INFO: XING VBR bytes: 1251\n", L"INFO: XING VBR scale: 57\n", kEofLine}},
        {"Info frame of MPEG-2 mono, tag at 4 + 9",
         Concat({With(kMono22, 13, Concat({Text("Info"), Be32(0x3), Be32(5), Be32(1305)})),
                 Frames(kMono22, 4)}),
         "vbrinfo:261 frame:261*4 eof",
         {L"INFO: IsXingFrame: Xing VBR frame found.\n", L"INFO: XING VBR frames: 5\n",
          L"INFO: XING VBR bytes: 1305\n", kEofLine}},
        {"VBRI frame first", Concat({kVbriFrame, kFrame}), "vbrinfo:417 frame:417 eof",
         {L"INFO: IsVBRIFrame: VBRI frame found.\n", L"INFO: VBRI version: 1\n", L"INFO: VBRI delay: 576\n",
          L"INFO: VBRI quality: 75\n", L"INFO: VBRI bytes: 41700\n", L"INFO: VBRI frames: 100\n", kEofLine}},
        {"Xing in a later frame is audio", Concat({kFrame, kXingFrame, kFrame}), "frame:417*3 eof",
         {kEofLine}},
        {"a rejected sync counts: the Xing frame after it is audio",
         Concat({junkThenSync, kXingFrame, Frames(kFrame, 2)}),
         "nosync*10 invalid nosync*603 frame:417*3 eof",
         {L"ERROR: Start of next frame not found. Lost sync.\n", kEofLine}},
        {"two streams joined: behind a frame the stream led to, another format may follow",
         Concat({Frames(kFrame, 2), Frames(kMono22, 2)}), "frame:417*2 frame:261*2 eof", {kEofLine}},
        {"a frame may be followed by a tag",
         Concat({kFrame, Id3v2Tag(0), kFrame, Id3v1Tag(), kFrame}),
         "frame:417 id3v2:10 frame:417 id3v1:128 frame:417 eof",
         {L"INFO: ID3v2 tag (10 bytes)\n", L"INFO: ID3v1 tag (128 bytes)\n", kEofLine}},
    };
    // Tiny read blocks move the reader's buffer between nearly all peeks:
    // every item must still point at its bytes, whatever peek came last.
    for (const std::size_t block : {StreamReader::kRefillSize, std::size_t{3}, std::size_t{1}}) {
        // Each case runs at three block sizes with the log cleared each time, so the transcript
        // and log must not depend on where refills fall.
        for (const TStreamCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", read block " + std::to_string(block));
            ClearLog();
            // The same transcript is expected at every block size: item pointers and offsets must
            // survive buffer moves.
            EXPECT_EQ(Walk(c.stream, block), c.items);
            EXPECT_EQ(GetLogLines(), c.log);
        }
    }
}

TEST_F(Mp3ParserTest, BlocksBehindTheLastFrameCostNoFrame)
{
    const TBytes frames = Frames(kFrame, 3);
    TBytes random(4096);
    // A fixed seed keeps the random bytes, and so the outcome, the same on every run.
    std::mt19937 generator(7);
    for (std::uint8_t& b : random) {
        b = static_cast<std::uint8_t>(generator());
    }
    const TBytes ape = ApeTag(true);
    const TBytes apeFooterOnly = ApeTag(false);
    // Tag sizes are taken from the helpers rather than written out, so the expected tokens follow
    // any change in ApeTag.
    const std::string apeSize = std::to_string(ape.size());
    const std::string footerSize = std::to_string(apeFooterOnly.size());
    // Worked offsets: the frames end at 3 * 417 = 1251; the Lyrics3 tag is 11 + 11 + 6 + 9 = 37
    // bytes, so the padding behind it starts at 1288; the cut frame before the ID3v1 tag leaves
    // padding at 1251 + 4 = 1255.
    const std::vector<TStreamCase> cases = {
        {"zero padding", Concat({frames, TBytes(64, 0)}), "frame:417*3 block:64 eof",
         {L"INFO: Skipped zero padding (64 bytes) at offset 1251\n", kEofLine}},
        {"one frame and padding", Concat({kFrame, TBytes(64, 0)}), "frame:417 block:64 eof",
         {L"INFO: Skipped zero padding (64 bytes) at offset 417\n", kEofLine}},
        {"APEv2 tag with header before the ID3v1 tag", Concat({frames, ape, Id3v1Tag()}),
         "frame:417*3 block:" + apeSize + " id3v1:128 eof",
         {L"INFO: Skipped APEv2 tag (" + std::wstring(apeSize.begin(), apeSize.end()) + L" bytes) at offset 1251\n",
          L"INFO: ID3v1 tag (128 bytes)\n", kEofLine}},
        {"APEv2 tag without header at the end", Concat({frames, apeFooterOnly}), "frame:417*3 block:" + footerSize + " eof",
         {L"INFO: Skipped APEv2 tag (" + std::wstring(footerSize.begin(), footerSize.end()) +
              L" bytes) at offset 1251\n",
          kEofLine}},
        {"Lyrics3 v2 tag, zero padding and an ID3v1 tag", Concat({frames, Lyrics3Tag(), TBytes(10, 0), Id3v1Tag()}),
         "frame:417*3 block:37 block:10 id3v1:128 eof",
         {L"INFO: Skipped Lyrics3 v2 tag (37 bytes) at offset 1251\n",
          L"INFO: Skipped zero padding (10 bytes) at offset 1288\n", L"INFO: ID3v1 tag (128 bytes)\n", kEofLine}},
        {"garbage at the end", Concat({frames, Junk(50)}), "frame:417*3 nosync*48 eof", {kEofLine}},
        {"a frame that would run into the ID3v1 tag is none",
         Concat({frames, TBytes(kFrame.begin(), kFrame.begin() + 100), Id3v1Tag()}),
         "frame:417*3 invalid nosync*3 block:96 id3v1:128 eof",
         {L"ERROR: Start of next frame not found. Lost sync.\n", L"INFO: Skipped zero padding (96 bytes) at offset 1255\n",
          L"INFO: ID3v1 tag (128 bytes)\n", kEofLine}},
    };
    for (const TStreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        EXPECT_EQ(Walk(c.stream), c.items);
        EXPECT_EQ(GetLogLines(), c.log);
    }

    // "APETAGEX" followed by bytes that make no tag: garbage, and the frames stay.
    const TBytes broken = Concat({frames, Text("APETAGEX"), random, random});
    std::istringstream in(std::string(broken.begin(), broken.end()), std::ios::binary);
    CMp3Parser parser(in);
    int frameCount = 0;
    TMp3Item item;
    // Only checks that no read error occurs and that at least the three real frames come back; the
    // random bytes behind the bad tag may happen to form more.
    for (int result = 0; (result = parser.ReadFrame(item)) != EEndOfFile;) {
        ASSERT_NE(result, EReadError);
        frameCount += result == EFrame ? 1 : 0;
    }
    EXPECT_GE(frameCount, 3);
}

TEST_F(Mp3ParserTest, AStreamThatShrinksWhileReadIsAReadError)
{
    // 3000 frames of 417 bytes are 1,251,000 bytes, more than one refill.
    const TBytes stream = Frames(kFrame, 3000);  // more than one refill block
    std::stringstream in(std::string(stream.begin(), stream.end()), std::ios::in | std::ios::out | std::ios::binary);
    CMp3Parser parser(in);
    // The size is taken when the parser is made; the stream then loses its end.
    in.str(std::string(stream.begin(), stream.begin() + 417 * 2000));
    TMp3Item item;
    int result = 0;
    int frames = 0;
    while ((result = parser.ReadFrame(item)) == EFrame) {
        ++frames;
    }
    EXPECT_EQ(result, EReadError);
    // No more frames than the shortened stream holds can be returned before the error.
    EXPECT_LE(frames, 2000);
    const std::vector<std::wstring> lines = GetLogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"ERROR: MP3 parser: The stream ended after 834000 of its 1251000 bytes\n"),
              lines.end());
}

TEST_F(Mp3ParserTest, LargeId3v2TagIsPassedOverNotHeld)
{
    // The tag is skipped in the stream: the bytes behind it come in one
    // refill, however large the tag.
    const TBytes stream = Concat({Id3v2Tag(64 << 20), Frames(kFrame, 2)});
    std::istringstream in(std::string(stream.begin(), stream.end()), std::ios::binary);
    CMp3Parser parser(in);
    TMp3Item item;
    ASSERT_EQ(parser.ReadFrame(item), EId3v2Tag);
    EXPECT_EQ(item.size, (64u << 20) + 10);
    EXPECT_EQ(item.data, nullptr);
    ASSERT_EQ(parser.ReadFrame(item), EFrame);
    ASSERT_EQ(parser.ReadFrame(item), EFrame);
    EXPECT_EQ(parser.ReadFrame(item), EEndOfFile);
}

TEST_F(Mp3ParserTest, EndOfFileRepeats)
{
    // Three endings: nothing at all, a frame with two stray bytes, and a frame with a header cut
    // after three bytes.
    for (const TBytes& stream : {TBytes{}, Concat({kFrame, {0x12, 0x34}}), Concat({kFrame, {0xFF, 0xFB, 0x90}})}) {
        std::istringstream in(std::string(stream.begin(), stream.end()), std::ios::binary);
        CMp3Parser parser(in);
        TMp3Item item;
        int result = 0;
        while ((result = parser.ReadFrame(item)) != EEndOfFile) {
            ASSERT_EQ(result, EFrame);
        }
        // Once end of file is reached, further calls keep answering it with no header.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(parser.ReadFrame(item), EEndOfFile);
            EXPECT_EQ(item.header, nullptr);
        }
    }
}

TEST_F(Mp3ParserTest, ItemPointsAtTheReaderBufferAndTheParsersHeader)
{
    // A plain frame followed by a padded one, so the shared header must show the second frame's
    // padding flag.
    const TBytes stream = Concat({kFrame, kPadded});
    std::istringstream in(std::string(stream.begin(), stream.end()), std::ios::binary);
    CMp3Parser parser(in);
    TMp3Item first;
    ASSERT_EQ(parser.ReadFrame(first), EFrame);
    EXPECT_TRUE(first.header->padding == false);
    TMp3Item second;
    ASSERT_EQ(parser.ReadFrame(second), EFrame);
    // Both items point into one buffer, one frame apart; one header record
    // serves every frame.
    EXPECT_EQ(second.data, first.data + 417);
    // Since both items hold the same header pointer, first.header->padding now reads true as well:
    // values from an item's header must be copied before the next ReadFrame.
    EXPECT_EQ(second.header, first.header);
    EXPECT_TRUE(second.header->padding);
}

TEST_F(Mp3ParserTest, LargeStreamsAcrossRefills)
{
    struct TCase {
        const char* name;
        TBytes stream;
        std::string items;
    };
    // The second case repeats groups of 417 + 418 + 26 = 861 bytes 2000 times, 1,722,000 bytes
    // behind a 110-byte tag, so frames cross refill boundaries at varying points; the third tag is
    // 3 << 20 = 3,145,728 body bytes plus 10.
    const std::vector<TCase> cases = {
        // 238 + 2514 x 417 = 1,048,576: the first refill delivers the whole
        // stream and the next one nothing; the last frame must survive that.
        {"stream of exactly one refill block", Concat({Id3v2Tag(228), Frames(kFrame, 2514)}),
         "id3v2:238 frame:417*2514 eof"},
        {"frames straddle the refill boundaries",
         Concat({Id3v2Tag(100), Frames(Concat({kFrame, kPadded, kSmall}), 2000), Id3v1Tag()}),
         "id3v2:110" + std::string(" frame:417 frame:418 frame:26") + [] {
             // The first group is written out above, so the lambda appends the other 1999.
             std::string s;
             for (int i = 1; i < 2000; ++i) {
                 s += " frame:417 frame:418 frame:26";
             }
             return s;
         }() + " id3v1:128 eof"},
        {"a tag larger than the refill block", Concat({Id3v2Tag(3 << 20), Frames(kFrame, 2)}),
         "id3v2:3145738 frame:417*2 eof"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Walk(c.stream), c.items);
    }
}

// Serves its first `good` bytes, then fails the way a file on a broken disk
// does: the read throws inside the stream buffer and the stream sets badbit.
class CFailingBuf : public std::streambuf {
public:
    // Holds a reference to the bytes, which must outlive the buffer.
    CFailingBuf(const TBytes& bytes, std::size_t good)
        : bytes(bytes), good(good)
    {
    }

protected:
    // Serves whole requests while they stay within the first `good` bytes; any request that would
    // cross that limit throws, even if part of it could be served.
    std::streamsize xsgetn(char* out, std::streamsize n) override
    {
        const auto count = static_cast<std::size_t>(n);
        if (served + count > good) {
            throw std::ios_base::failure("read error");
        }
        std::memcpy(out, bytes.data() + served, count);
        served += count;
        return n;
    }
    // Single-character reads throw at once, so only bulk reads through xsgetn can succeed.
    int_type underflow() override { throw std::ios_base::failure("read error"); }
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return 0; }
    pos_type seekpos(pos_type, std::ios_base::openmode) override { return 0; }

private:
    const TBytes& bytes;
    std::size_t good;
    std::size_t served = 0;
};

TEST_F(Mp3ParserTest, ReadErrorEndsTheStreamWithEReadError)
{
    // The first refill block holds the tag and 2514 frames; the second read fails.
    const TBytes stream = Concat({Id3v2Tag(228), Frames(kFrame, 2600)});
    // With `good` equal to one refill block, the first refill succeeds and the next read throws.
    CFailingBuf buf(stream, StreamReader::kRefillSize);
    std::istream in(&buf);
    // The failed read ends the walk with "error" and no size, right after the 2514 frames of the
    // first block.
    EXPECT_EQ(Walk(in, stream), "id3v2:238 frame:417*2514 error");
    const std::vector<std::wstring> expected = {
        L"INFO: ID3v2 tag (238 bytes)\n",
        L"ERROR: MP3 parser: StreamReader::EReadError\n",
    };
    EXPECT_EQ(GetLogLines(), expected);
}

TEST_F(Mp3ParserTest, RandomBytesEndCleanly)
{
    // Fixed seed; sizes of 1, 2 and 3 are shorter than a header word, the larger ones span
    // refills.
    std::mt19937 random(20240611);
    for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4096},
                                   std::size_t{300'000}}) {
        SCOPED_TRACE(size);
        TBytes stream(size);
        for (std::uint8_t& b : stream) {
            b = static_cast<std::uint8_t>(random());
        }
        const std::string items = Walk(stream);
        // Whatever the random content, the walk must end in end of file: no read error and no
        // endless loop.
        EXPECT_EQ(items.substr(items.rfind(' ') + 1), "eof") << items.substr(0, 200);
    }
}

// Offsets of the audio frames the parser returns, read to the end.
std::vector<std::size_t> FrameOffsets(const TBytes& stream)
{
    std::istringstream in(std::string(stream.begin(), stream.end()), std::ios::binary);
    CMp3Parser parser(in);
    std::vector<std::size_t> offsets;
    for (;;) {
        TMp3Item item;
        const int result = parser.ReadFrame(item);
        // A read error also ends the list, so a failing stream cannot loop.
        if (result == EEndOfFile || result == EReadError) {
            return offsets;
        }
        if (result == EFrame) {
            offsets.push_back(static_cast<std::size_t>(parser.ItemOffset()));
        }
    }
}

// Headers that look valid but stand in garbage: only what a consistent next
// header confirms is a frame, and every real frame behind the fakes is found.
TEST_F(Mp3ParserTest, FakeHeadersAreNoFramesAndHideNoFrame)
{
    // A header word followed by junk of the given length: it looks like a frame start but is not
    // one.
    auto fake = [](std::uint32_t word, std::size_t junk) { return Concat({Be32(word), Junk(junk)}); };
    // Half-length fakes: each says 417 bytes and the next starts 208 on.
    TBytes halfLength;
    // Each fake is 4 + 204 = 208 bytes, half of the 417 its header announces.
    for (int i = 0; i < 30; ++i) {
        halfLength = Concat({halfLength, fake(0xFFFB9064, 204)});
    }
    // 300 headers of every format, a few bytes apart.
    std::mt19937 random(25);
    TBytes block;
    while (block.size() < 300 * 24) {
        // The sync bits are fixed and the low 21 bits random; only words GetFrameSize accepts with
        // a non-zero size are kept, until the block holds at least 7200 bytes.
        const auto word = static_cast<std::uint32_t>(0xFFE00000u | (random() & 0x1FFFFF));
        if (GetFrameSize(word) != 0) {
            block = Concat({block, fake(word, random() % 40)});
        }
    }
    // Frames with a body, so that no zero run at the end counts as padding.
    const TBytes frame = With(kFrame, 4, TBytes(413, 0x55));
    const TBytes before = Frames(frame, 2);
    const TBytes after = Frames(frame, 3);
    struct TCase {
        const char* name;
        TBytes fakes;
        // Fakes taken by chance: one whose length happens to end on another
        // header of its format is a frame to any decoder.
        std::size_t taken;
    };
    const std::vector<TCase> cases = {
        {"one fake right behind a frame", fake(0xFFFB9064, 200), 0},
        {"thirty half-length fakes", halfLength, 0},
        {"a block of fakes of every format", block, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Offset at which the three real frames behind the fakes start.
        const std::size_t next = before.size() + c.fakes.size();
        std::vector<std::size_t> offsets = FrameOffsets(Concat({before, c.fakes, after}));
        // The five real frames plus any fakes taken by chance; the count of 2 holds for this
        // seed's block.
        ASSERT_EQ(offsets.size(), 5 + c.taken);
        // Fakes taken lie between the two frames before and the three after, so they are at
        // positions 2 onward in the sorted offsets.
        offsets.erase(offsets.begin() + 2, offsets.begin() + 2 + static_cast<std::ptrdiff_t>(c.taken));
        EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 417, next, next + 417, next + 834}));
    }
}

struct TVbrCase {
    const char* name;
    TBytes frame;  // exactly the frame's bytes: a read past its end is caught
    bool xing;
    bool vbri;
    std::vector<std::wstring> log;
};

// The first n bytes of a frame, used to cut a VBR header at a chosen byte.
TBytes Head(const TBytes& frame, std::size_t n)
{
    return TBytes(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(n));
}

TEST_F(Mp3ParserTest, VbrHeadersAreReadOnlyInsideTheFrame)
{
    // Flags 0x7 set frames, bytes and table of contents but not scale, in a full 417-byte frame.
    const TBytes xingWithoutScale = With(kFrame, 36, Concat({Text("Xing"), Be32(0x7), Be32(9), Be32(99)}));
    // Boundaries traced from offset 36: the Xing tag ends at 40, frames at 48, bytes at 52, the
    // 100-byte table at 152 and scale at 156, so 51 bytes read frames only and 155 lacks scale;
    // VBRI fields end at 42, 44, 46, 50 and 54, so 53 bytes stop before the frame count.
    const std::vector<TVbrCase> cases = {
        {"too short for the tag", Head(kXingFrame, 39), false, false, {}},
        {"tag without flags", Head(kXingFrame, 40), true, false, {L"INFO: IsXingFrame: Xing VBR frame found.\n"}},
        {"frame count only", Head(kXingFrame, 51), true, false,
         {L"INFO: IsXingFrame: Xing VBR frame found.\n", L"INFO: XING VBR frames: 2\n"}},
        {"scale just outside", Head(kXingFrame, 155), true, false,
         {L"INFO: IsXingFrame: Xing VBR frame found.\n", L"INFO: XING VBR frames: 2\n",
          L"INFO: XING VBR bytes: 1251\n"}},
        {"scale just inside", Head(kXingFrame, 156), true, false,
         {L"INFO: IsXingFrame: Xing VBR frame found.\n", L"INFO: XING VBR frames: 2\n",
          L"INFO: XING VBR bytes: 1251\n", L"INFO: XING VBR scale: 57\n"}},
        {"flags without scale", xingWithoutScale, true, false,
         {L"INFO: IsXingFrame: Xing VBR frame found.\n", L"INFO: XING VBR frames: 9\n",
          L"INFO: XING VBR bytes: 99\n"}},
        {"header word alone", Head(kXingFrame, 4), false, false, {}},
        {"VBRI too short for the tag", Head(kVbriFrame, 39), false, false, {}},
        {"VBRI tag alone", Head(kVbriFrame, 41), false, true, {L"INFO: IsVBRIFrame: VBRI frame found.\n"}},
        {"VBRI without frame count", Head(kVbriFrame, 53), false, true,
         {L"INFO: IsVBRIFrame: VBRI frame found.\n", L"INFO: VBRI version: 1\n", L"INFO: VBRI delay: 576\n",
          L"INFO: VBRI quality: 75\n", L"INFO: VBRI bytes: 41700\n"}},
        {"plain frame", kFrame, false, false, {}},
        // MPEG-2 mono puts the Xing tag at 13; byte 36 is not where it looks.
        {"Xing at the MPEG-1 offset of an MPEG-2 mono frame", With(kMono22, 36, Text("Xing")), false, false, {}},
    };
    for (const TVbrCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The vector size is passed, so a probe that reads past the cut end is caught.
        const auto size = static_cast<std::uint32_t>(c.frame.size());
        ClearLog();
        EXPECT_EQ(IsXingFrame(c.frame.data(), size), c.xing);
        EXPECT_EQ(IsVBRIFrame(c.frame.data(), size), c.vbri);
        EXPECT_EQ(GetLogLines(), c.log);
        // The combined probe answers true when either header is found.
        EXPECT_EQ(IsVbrInfoFrame(c.frame.data(), size), c.xing || c.vbri);
    }
}

TEST_F(Mp3ParserTest, ByteTests)
{
    // A sync is 0xFF followed by a byte with its three top bits set: 0xE0 passes, 0xDF fails.
    const std::uint8_t syncs[][2] = {{0xFF, 0xE0}, {0xFF, 0xFB}, {0xFF, 0xFF}};
    for (const auto& s : syncs) {
        EXPECT_TRUE(IsFrameSync(s));
    }
    const std::uint8_t nonSyncs[][2] = {{0xFF, 0xDF}, {0xFE, 0xFB}, {0x00, 0xFF}};
    for (const auto& s : nonSyncs) {
        EXPECT_FALSE(IsFrameSync(s));
    }
    // The tag checks compare exact bytes: lower-case "tag" and reversed "3DI" are rejected.
    EXPECT_TRUE(IsId3v1Tag(reinterpret_cast<const std::uint8_t*>("TAG")));
    EXPECT_FALSE(IsId3v1Tag(reinterpret_cast<const std::uint8_t*>("tag")));
    EXPECT_TRUE(IsId3v2Tag(reinterpret_cast<const std::uint8_t*>("ID3")));
    EXPECT_FALSE(IsId3v2Tag(reinterpret_cast<const std::uint8_t*>("3DI")));
}

}  // namespace
