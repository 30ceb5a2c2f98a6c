/*
 * Tests for the tag writer, which build the expected bytes by hand with the TestSupport helpers
 * and compare them with what the writer produces. WriteId3v23Tag is checked byte for byte against
 * whole ID3v2.3 tags, including frame order, UTF-16 text, cover pictures and fixed padding. Size
 * limits are checked through a stream buffer that only counts bytes. PatchTrackTotal is checked on
 * a real file, WriteId3v1Tag against the 128-byte layout, and a mutagen script reads both tags
 * back. The fixture clears the log around each test, so each test can assert exactly which log
 * lines its own calls produced.
 */
#include "engine/Id3TagWriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "metadata/SourceTags.h"

namespace {

// A text frame body: UTF-16 with byte order mark, little-endian, terminated.
TBytes TextBody(std::u16string_view text)
{
    // The body is 5 + 2n bytes for n UTF-16 units: encoding byte 1, the byte order mark, the units
    // and a two-byte terminator. "Track 001" has 9 units, so 5 + 18 = 23, the size its frame
    // header states below.
    return Concat({{0x01}, {0xFF, 0xFE}, Utf16Le(text), {0x00, 0x00}});
}

// Writes a tag without a cover picture into a string stream and returns its bytes, so each case
// compares the whole tag at once.
TBytes WriteV2(std::wstring_view title, std::wstring_view artist, std::wstring_view album,
               std::wstring_view genre, std::wstring_view comment, std::wstring_view track)
{
    std::ostringstream out;
    WriteId3v23Tag(out, title, artist, album, genre, comment, track);
    return ToBytes(out.str());
}

class Id3TagWriterTest : public ::testing::Test {
protected:
    // Each test starts with an empty log and echo off, so GetLogLines holds only the lines its own
    // calls produced; TearDown clears the log again for the next test.
    void SetUp() override
    {
        SetLogEcho(false);
        ClearLog();
    }
    void TearDown() override { ClearLog(); }
};

TEST_F(Id3TagWriterTest, WritesId3v23FramesInOrderWithPadding)
{
    struct TCase {
        const char* name;
        std::wstring title, artist, album, genre, comment, track;
        TBytes expected;
    };
    // Each frame is 10 header bytes plus its body. In the first case TIT2 and TPE1 are 33 bytes
    // each and TCON and TRCK 17 each, 100 in all; the 200 bytes of padding make 300, stored
    // syncsafe as 0x02 0x2C (2 x 128 + 44). Empty album and comment leave their frames out, while
    // an empty genre still writes TCON as "(101)". A comment body is 12 + 2n bytes, so "Read
    // aloud" gives 32.
    const std::vector<TCase> cases = {
        {"title and artist; frames and padding total 300 bytes",
         L"Track 001", L"Anonymous", L"", L"", L"", L"1",
         Concat({
             Text("ID3"), {3, 0}, {0x00},             // identifier, version 3.0, flags
             {0x00, 0x00, 0x02, 0x2C},                // syncsafe size 300
             Text("TIT2"), Be32(23), {0, 0},          // frame id, body size, flags
             TextBody(u"Track 001"),
             Text("TPE1"), Be32(23), {0, 0},
             TextBody(u"Anonymous"),
             Text("TCON"), Be32(7), {0, 0},
             {0x00}, Text("(101)"), {0x00},           // ISO-8859-1 "(101)" = Speech
             Text("TRCK"), Be32(7), {0, 0},
             TextBody(u"1"),
             Zeros(200),                              // padding
         })},
        {"every field",
         L"Book 007", L"A. Reader", L"Book", L"Audiobook", L"Read aloud", L"300",
         Concat({
             Text("ID3"), {3, 0}, {0x00},
             {0x00, 0x00, 0x02, 0x7F},                // 383 = 183 + 200
             Text("TIT2"), Be32(21), {0, 0},
             TextBody(u"Book 007"),
             Text("TPE1"), Be32(23), {0, 0},
             TextBody(u"A. Reader"),
             Text("TALB"), Be32(13), {0, 0},
             TextBody(u"Book"),
             Text("COMM"), Be32(32), {0, 0},
             {0x01}, Text("   "),                     // UTF-16, language unknown
             {0xFF, 0xFE}, {0x00, 0x00},              // empty description
             {0xFF, 0xFE}, Utf16Le(u"Read aloud"), {0x00, 0x00},
             Text("TCON"), Be32(23), {0, 0},
             TextBody(u"Audiobook"),
             Text("TRCK"), Be32(11), {0, 0},
             TextBody(u"300"),
             Zeros(200),
         })},
        {"empty texts leave genre and track",
         L"", L"", L"", L"", L"", L"1",
         Concat({
             Text("ID3"), {3, 0}, {0x00},
             {0x00, 0x00, 0x01, 0x6A},                // 234 = 34 + 200
             Text("TCON"), Be32(7), {0, 0},
             {0x00}, Text("(101)"), {0x00},
             Text("TRCK"), Be32(7), {0, 0},
             TextBody(u"1"),
             Zeros(200),
         })},
        {"non-ASCII text and a character beyond U+FFFF",
         L"Kapitel 3 – Überfahrt", L"Дорога", L"\U0001F3A7 Hörbuch", L"", L"", L"12",
         Concat({
             Text("ID3"), {3, 0}, {0x00},
             {0x00, 0x00, 0x02, 0x63},                // 355 = 155 + 200
             Text("TIT2"), Be32(47), {0, 0},
             TextBody(u"Kapitel 3 – Überfahrt"),
             Text("TPE1"), Be32(17), {0, 0},
             TextBody(u"Дорога"),
             Text("TALB"), Be32(25), {0, 0},
             {0x01}, {0xFF, 0xFE},
             {0x3C, 0xD8, 0xA7, 0xDF},                // U+1F3A7 as the pair D83C DFA7
             Utf16Le(u" Hörbuch"), {0x00, 0x00},
             Text("TCON"), Be32(7), {0, 0},
             {0x00}, Text("(101)"), {0x00},
             Text("TRCK"), Be32(9), {0, 0},
             TextBody(u"12"),
             Zeros(200),
         })},
    };
    for (const TCase& c : cases) {
        // SCOPED_TRACE adds the case name to any failure inside the loop body, which tells the
        // cases apart.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WriteV2(c.title, c.artist, c.album, c.genre, c.comment, c.track), c.expected);
    }
    // None of these inputs may produce a log line, so an error or warning on ordinary text fails
    // the test.
    EXPECT_TRUE(GetLogLines().empty());
}

// Counts what is written without keeping it.
class CCountingBuffer : public std::streambuf {
public:
    // Bytes received so far; nothing is stored, so tags of hundreds of megabytes cost no memory.
    std::size_t count = 0;

protected:
    // With no put area set, ostream hands single characters here. Each one other than end-of-file
    // counts, and not_eof keeps the stream from seeing a failure.
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            ++count;
        }
        return traits_type::not_eof(c);
    }
    // Block writes arrive here; all n bytes are counted and reported as written, so the stream
    // never fails.
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        count += static_cast<std::size_t>(n);
        return n;
    }
};

TEST_F(Id3TagWriterTest, RefusesFramesAbove100MiBAndTagsBeyondTheSizeField)
{
    // A text frame body is 5 + 2 x units bytes, a comment body 12 + 2 x units;
    // the limit is 104,857,600 bytes.
    const std::wstring longText(52'428'798, L'x');
    // A view, so the substrings taken below share the long string's buffer instead of copying it.
    const std::wstring_view text = longText;
    // 26,214,399 characters beyond U+FFFF are 52,428,798 UTF-16 units.
    const std::wstring emoji(26'214'399, L'\U0001F3A7');

    struct TCase {
        const char* name;
        std::wstring_view title, comment, track;
        std::size_t written; // 0: refused
        std::wstring error;
    };
    // 52,428,795 comment units give 12 + 104,857,590 = 104,857,602 bytes, which is refused;
    // 52,428,794 units give exactly 104,857,600, which is accepted. That tag is written as the
    // header, the COMM frame, TCON and TRCK of 17 bytes each, and the padding. A refused track
    // frame, written last, still leaves the count at 0: nothing reaches the stream once any frame
    // fails.
    const std::vector<TCase> cases = {
        {"title 104,857,601 bytes", text, L"", L"1", 0,
         L"ERROR: WriteId3v23Tag: Error while creating title frame\n"},
        {"title counted in UTF-16 units", emoji, L"", L"1", 0,
         L"ERROR: WriteId3v23Tag: Error while creating title frame\n"},
        {"comment 104,857,602 bytes", L"", text.substr(0, 52'428'795), L"1", 0,
         L"ERROR: WriteId3v23Tag: Error while creating comment frame\n"},
        {"track number frame, the last one", L"T", L"", text, 0,
         L"ERROR: WriteId3v23Tag: Error while creating track number frame\n"},
        {"comment of exactly 104,857,600 bytes", L"", text.substr(0, 52'428'794), L"1",
         10 + (10 + 104'857'600) + 17 + 17 + 200, L""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so each case sees at most its own error line.
        ClearLog();
        CCountingBuffer buffer;
        std::ostream out(&buffer);
        WriteId3v23Tag(out, c.title, L"", L"", L"", c.comment, c.track);
        EXPECT_EQ(buffer.count, c.written);
        const auto lines = GetLogLines();
        if (c.error.empty()) {
            EXPECT_TRUE(lines.empty());
        } else {
            EXPECT_EQ(lines, std::vector<std::wstring>{c.error});
        }
    }

    // Three frames of 90 MB fit the frame limit but not the 28-bit size field.
    ClearLog();
    CCountingBuffer buffer;
    std::ostream out(&buffer);
    // Each frame is 10 + 5 + 90,000,000 bytes. Three of them, plus TCON and TRCK (17 each) and 200
    // bytes of padding, give the reported 270,000,279, above the 268,435,455 that 28 syncsafe bits
    // can hold.
    const std::wstring_view third = text.substr(0, 45'000'000);
    WriteId3v23Tag(out, third, third, third, L"", L"", L"1");
    EXPECT_EQ(buffer.count, 0u);
    EXPECT_EQ(GetLogLines(),
              std::vector<std::wstring>{L"ERROR: WriteId3v23Tag: Tag is too large (270000279 bytes)\n"});
}

TEST_F(Id3TagWriterTest, WritesTheCoverAsApicBeforeGenreAndTrack)
{
    // One picture without a description and type 3, and a copy with type 0 and a description,
    // which shows when the APIC text switches encoding.
    TCoverPicture cover;
    cover.mimeType = "image/jpeg";
    cover.pictureType = 3;
    cover.data = {0xFF, 0xD8, 0x00, 0xFF, 0xD9};
    TCoverPicture described = cover;
    described.pictureType = 0;
    described.description = L"Rückseite";

    struct TCase {
        const char* name;
        const TCoverPicture* cover;
        TBytes apic;
    };
    // Without a description the body is 1 + 11 + 1 + 1 + 5 = 19 bytes and its encoding byte is 0.
    // With the description it is 1 + 11 + 1 + 22 + 5 = 40 and the encoding byte is 1; the MIME
    // type stays a single-byte string either way.
    const std::vector<TCase> cases = {
        {"front cover without description",
         &cover,
         Concat({
             Text("APIC"), Be32(19), {0, 0},
             {0x00}, Text("image/jpeg"), {0x00},      // ISO-8859-1, MIME type
             {0x03},                                  // front cover
             {0x00},                                  // empty description
             {0xFF, 0xD8, 0x00, 0xFF, 0xD9},          // the picture, unchanged
         })},
        {"described picture",
         &described,
         Concat({
             Text("APIC"), Be32(40), {0, 0},
             {0x01}, Text("image/jpeg"), {0x00},      // UTF-16, MIME type
             {0x00},                                  // other
             {0xFF, 0xFE}, Utf16Le(u"Rückseite"), {0x00, 0x00},
             {0xFF, 0xD8, 0x00, 0xFF, 0xD9},
         })},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        WriteId3v23Tag(out, L"", L"", L"", L"", L"", L"1", c.cover);
        // The tag size is the APIC frame, TCON and TRCK of 17 bytes each, and 200 bytes of
        // padding: for the first case 29 + 34 + 200 = 263, written syncsafe as 0x02 0x07. The
        // split by shift and mask holds only while the size stays below 16,384.
        const std::size_t size = c.apic.size() + 34 + 200;
        EXPECT_EQ(ToBytes(out.str()),
                  Concat({
                      Text("ID3"), {3, 0}, {0x00},
                      {0x00, 0x00, static_cast<std::uint8_t>(size >> 7), static_cast<std::uint8_t>(size & 0x7F)},
                      c.apic,
                      Text("TCON"), Be32(7), {0, 0},
                      {0x00}, Text("(101)"), {0x00},
                      Text("TRCK"), Be32(7), {0, 0},
                      TextBody(u"1"),
                      Zeros(200),
                  }));
    }
}

TEST_F(Id3TagWriterTest, PatchesTheTotalIntoTheTrackNumber)
{
    CTempDir dir;
    const std::wstring path = WideFromPath(dir.Path() / "track.mp3");
    const TBytes audio = {0xFF, 0xFB, 0x90, 0x64, 1, 2, 3};
    TCoverPicture cover;
    cover.mimeType = "image/png";
    // A cover puts an APIC frame in front of TCON and TRCK, so TRCK is not the tag's first frame.
    cover.data = TBytes(300, 0x89);
    // Replaces the file's whole content with the given bytes.
    auto write = [&](const TBytes& bytes) {
        std::ofstream(PathFromWide(path), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    auto tagged = [&](std::wstring_view track) {
        std::ostringstream tag;
        WriteId3v23Tag(tag, L"Kapitel", L"", L"", L"", L"", track, &cover);
        return Concat({ToBytes(tag.str()), audio});
    };

    // The patched file is the one that would have been written with the
    // total: TRCK grows into the padding, the audio stays where it was.
    const TBytes before = tagged(L"7");
    write(before);
    // Patching "7" to "7/12" must succeed in place, growing TRCK into the padding behind it.
    EXPECT_TRUE(PatchTrackTotal(path, 12));
    TBytes expected = tagged(L"7/12");
    // A fresh tag for "7/12" states a size 6 bytes larger; copying bytes 6 to 9 from the original
    // restores the size field the patch leaves alone.
    std::copy(before.begin() + 6, before.begin() + 10, expected.begin() + 6);  // the tag keeps its size
    const std::size_t tagEnd = expected.size() - audio.size();
    // With the last 6 padding bytes of the fresh tag dropped, the lengths match and the audio
    // starts at the same offset as before.
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(tagEnd - 6),
                   expected.begin() + static_cast<std::ptrdiff_t>(tagEnd));  // 3 more units take 6 padding bytes
    EXPECT_EQ(ReadFileBytes(PathFromWide(path)), expected);
    EXPECT_TRUE(GetLogLines().empty());

    struct TBad {
        const char* name;
        TBytes bytes;
    };
    // Each of these must be refused: there is no "ID3" at the start, the version byte is 4 instead
    // of 3, a size field of 0x7F7F7F7F reaches far past the 10-byte file, or the tag size of 17
    // ends exactly at the end of TRCK, leaving no padding to grow into.
    const std::vector<TBad> bad = {
        {"no tag", audio},
        {"ID3v2.4 tag", Concat({Text("ID3"), {4, 0, 0}, {0, 0, 0, 0}, audio})},
        {"size field beyond the file", Concat({Text("ID3"), {3, 0, 0}, {0x7F, 0x7F, 0x7F, 0x7F}})},
        {"no room behind TRCK",
         Concat({Text("ID3"), {3, 0, 0}, {0, 0, 0, 17}, Text("TRCK"), Be32(7), {0, 0}, TextBody(u"1"), audio})},
    };
    for (const TBad& c : bad) {
        SCOPED_TRACE(c.name);
        write(c.bytes);
        ClearLog();
        // A refusal leaves the file byte for byte as it was and logs exactly one line.
        EXPECT_FALSE(PatchTrackTotal(path, 3));
        EXPECT_EQ(ReadFileBytes(PathFromWide(path)), c.bytes);
        EXPECT_EQ(GetLogLines().size(), 1u);
    }
}

TEST_F(Id3TagWriterTest, WritesId3v11Layout)
{
    struct TCase {
        const char* name;
        std::wstring title, artist, album, comment;
        unsigned track;
        TBytes expected;
    };
    // The 128 bytes are "TAG", title, artist and album of 30 bytes each, 4 for the year, a 28-byte
    // comment, a zero byte, the track and the genre. Longer texts are cut to their field with no
    // terminator, and the track keeps only its low byte (300 mod 256 = 44). Each UTF-16 unit keeps
    // its low byte, so U+0153 becomes 0x53 and the surrogates D83C DFA7 become 0x3C 0xA7. The
    // genre byte is 101 in every case.
    const std::vector<TCase> cases = {
        {"short texts", L"Track 001", L"A", L"B", L"C", 7,
         Concat({
             Text("TAG"),
             Field(Text("Track 001"), 30),            // title
             Field(Text("A"), 30),                    // artist
             Field(Text("B"), 30),                    // album
             Zeros(4),                                // year
             Field(Text("C"), 28),                    // comment
             {0x00},                                  // ID3v1.1 marker
             {7},                                     // track
             {101},                                   // genre Speech
         })},
        {"long texts cut without terminator; track 300 keeps its low byte",
         L"A title of forty characters, all of them", L"", L"",
         L"A comment longer than twenty-eight bytes", 300,
         Concat({
             Text("TAG"),
             Text("A title of forty characters, a"),  // exactly 30
             Zeros(30),
             Zeros(30),
             Zeros(4),
             Text("A comment longer than twenty"),    // exactly 28
             {0x00},
             {44},                                    // 300 mod 256
             {101},
         })},
        {"narrowed to the low byte of each UTF-16 unit",
         L"\u0153uvre \u00DCber", L"\u0414\u043E", L"\U0001F3A7", L"", 1,
         Concat({
             Text("TAG"),
             Field(Concat({{0x53}, Text("uvre "), {0xDC}, Text("ber")}), 30),
             Field({0x14, 0x3E}, 30),                 // U+0414 U+043E
             Field({0x3C, 0xA7}, 30),                 // surrogates D83C DFA7
             Zeros(4),
             Zeros(28),
             {0x00},
             {1},
             {101},
         })},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        WriteId3v1Tag(out, c.title, c.artist, c.album, c.comment, c.track);
        // Checks the expected data itself, so a miscounted field in a case shows up as such.
        ASSERT_EQ(c.expected.size(), 128u);
        EXPECT_EQ(ToBytes(out.str()), c.expected);
    }
}

// The python interpreter that has mutagen (the Debian package installs it
// for the system interpreter, which may not be first on PATH).
std::string PythonWithMutagen()
{
    // The system interpreter is tried first, then whatever python3 is on PATH. The first whose
    // import of mutagen returns 0 is used; an empty string means none has it.
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        std::string output;
        if (RunCommand(std::string(python) + " -c 'import mutagen'", output) == 0) {
            return python;
        }
    }
    return {};
}

TEST_F(Id3TagWriterTest, MutagenReadsBothTagsBack)
{
    const std::string python = PythonWithMutagen();
    // Without mutagen the test fails rather than being skipped.
    ASSERT_FALSE(python.empty()) << "python3-mutagen is needed (scripts/install-deps.sh)";

    CTempDir dir;
    // A file name with spaces and non-ASCII characters, which the command line below has to pass
    // through intact.
    const auto track = dir.Path() / "Kapitel 3 – Überfahrt 001.mp3";
    {
        std::ofstream file(track, std::ios::binary);
        WriteId3v23Tag(file, L"Kapitel 3 – Überfahrt 001", L"Дорога", L"Hörbuch \U0001F3A7", L"",
                       L"Gelesen von Ö", L"1");
        file << std::string(417, '\0'); // stands for the audio
        // The ID3v1 tag goes last, where the script reads it as the final 128 bytes. Its title
        // uses U+00DC, which the low-byte narrowing keeps as the single byte 0xDC.
        WriteId3v1Tag(file, L"Kapitel 3 \u00DCberfahrt 001", L"Anna", L"Buch", L"Kommentar", 1);
        // Every write so far, both tags and the filler, must have succeeded.
        ASSERT_TRUE(file.good());
    }

    const auto script = dir.Path() / "read.py";
    {
        std::ofstream file(script);
        // The script loads the v2 tag without v1 and untranslated, prints each frame as one line,
        // then parses the file's last 128 bytes as ID3v1. It writes the result as UTF-8 bytes
        // whatever the console's encoding.
        file << R"(import sys
from mutagen.id3 import ID3, ParseID3v1
path = sys.argv[1]
tag = ID3(path, load_v1=False, translate=False)
comm = tag.getall("COMM")[0]
lines = [
    "version=%d.%d" % tag.version[:2],
    "TIT2=" + str(tag["TIT2"]),
    "TPE1=" + str(tag["TPE1"]),
    "TALB=" + str(tag["TALB"]),
    "COMM=%s|%s|%s" % (comm.lang, comm.desc, comm.text[0]),
    "TCON=" + ",".join(tag["TCON"].genres),
    "TRCK=" + str(tag["TRCK"]),
]
with open(path, "rb") as f:
    f.seek(-128, 2)
    v1 = ParseID3v1(f.read())
lines += [
    "v1 TIT2=" + str(v1["TIT2"]),
    "v1 TRCK=" + str(v1["TRCK"]),
    "v1 TCON=" + ",".join(v1["TCON"].genres),
]
sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8"))
)";
    }

    std::string output;
    // Both paths are wrapped in single quotes so that spaces in them reach the script as one
    // argument each.
    ASSERT_EQ(RunCommand(python + " '" + script.string() + "' '" + track.string() + "'", output), 0)
        << output;
    // The comment reads back with three spaces as its language and an empty description. Genre 101
    // comes back as Speech in both tags. The v1 title still reads Überfahrt, since 0xDC read as
    // ISO-8859-1 is Ü.
    EXPECT_EQ(FromUtf8(output), L"version=2.3\n"
                                L"TIT2=Kapitel 3 – Überfahrt 001\n"
                                L"TPE1=Дорога\n"
                                L"TALB=Hörbuch \U0001F3A7\n"
                                L"COMM=   ||Gelesen von Ö\n"
                                L"TCON=Speech\n"
                                L"TRCK=1\n"
                                L"v1 TIT2=Kapitel 3 Überfahrt 001\n"
                                L"v1 TRCK=1\n"
                                L"v1 TCON=Speech\n");
}

} // namespace
