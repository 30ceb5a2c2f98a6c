#include "metadata/SourceTags.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "metadata/Id3v2Repair.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

TBytes Cat(std::initializer_list<TBytes> parts)
{
    TBytes out;
    for (const TBytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

TBytes Str(std::string_view text)
{
    return TBytes(text.begin(), text.end());
}

// A string with its terminating zero, as ID3v2 element ids and MIME types.
TBytes Sz(std::string_view text)
{
    return Cat({Str(text), {0}});
}

TBytes Be32(std::uint32_t v)
{
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

// ID3v2.3.0 section 3.3: id, 32-bit size, two flag bytes, body.
TBytes Frame(std::string_view id, const TBytes& body)
{
    return Cat({Str(id), Be32(static_cast<std::uint32_t>(body.size())), {0, 0}, body});
}

// A text frame in ISO-8859-1.
TBytes TextFrame(std::string_view id, std::string_view text)
{
    return Frame(id, Cat({{0}, Str(text)}));
}

// ID3v2 Chapter Frame Addendum 1.0: element id, start and end time (ms),
// start and end offset (0xFFFFFFFF: unused), embedded frames.
TBytes Chap(std::string_view id, std::uint32_t start, std::string_view title)
{
    return Frame("CHAP", Cat({Sz(id), Be32(start), Be32(start + 1000), Be32(0xFFFFFFFF), Be32(0xFFFFFFFF),
                              TextFrame("TIT2", title)}));
}

// Flags: bit 1 top level, bit 0 ordered; then the count and the child ids.
TBytes Ctoc(std::string_view id, bool top, const std::vector<std::string_view>& children)
{
    TBytes body = Cat({Sz(id), {static_cast<std::uint8_t>(top ? 3 : 1)}, {static_cast<std::uint8_t>(children.size())}});
    for (std::string_view child : children) {
        body = Cat({body, Sz(child)});
    }
    return Frame("CTOC", body);
}

TBytes Apic(std::uint8_t type, std::string_view mime, const TBytes& data)
{
    return Frame("APIC", Cat({{0}, Sz(mime), {type}, Sz("d"), data}));
}

// The tag, then a few silent MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz,
// 417 bytes) so that the image is an MP3 file.
TBytes File(const TBytes& frames)
{
    const auto size = static_cast<std::uint32_t>(frames.size());
    TBytes file = Cat({Str("ID3"), {3, 0, 0},
                       {static_cast<std::uint8_t>((size >> 21) & 0x7F), static_cast<std::uint8_t>((size >> 14) & 0x7F),
                        static_cast<std::uint8_t>((size >> 7) & 0x7F), static_cast<std::uint8_t>(size & 0x7F)},
                       frames});
    for (int i = 0; i < 8; ++i) {
        TBytes frame(417, 0);
        frame[0] = 0xFF;
        frame[1] = 0xFB;
        frame[2] = 0x90;
        frame[3] = 0x64;
        file = Cat({file, frame});
    }
    return file;
}

// The same file with the tag's flags byte set (0x40: extended header) and
// `extended` in front of the frames.
TBytes FileWithFlags(std::uint8_t flags, const TBytes& extended, const TBytes& frames)
{
    TBytes file = File(Cat({extended, frames}));
    file[5] = flags;
    return file;
}

TSourceTags Read(const TBytes& file)
{
    return ReadSourceTagsFromMemory(file.data(), file.size());
}

} // namespace

TEST(SourceTagsTest, TakesAlbumAuthorFrontCoverAndChapters)
{
    SetLogEcho(false);
    const TBytes front = {0xFF, 0xD8, 0xFF, 0x00, 0x01, 0xFF, 0xD9};
    const TSourceTags tags = Read(File(Cat({
        TextFrame("TIT2", "Teil 1"),
        TextFrame("TALB", "Das Buch"),
        TextFrame("TPE2", "Die Autorin"),  // no TPE1: the album artist names the author
        Apic(0, "image/png", {0x89, 'P', 'N', 'G'}),
        Apic(3, "image/jpeg", front),
        // The table of contents lists the chapters out of time order and
        // holds a circle: "sub" lists "toc" again.
        Ctoc("toc", true, {"c3", "sub"}),
        Ctoc("sub", false, {"toc", "c1", "c2"}),
        Chap("c1", 0, "Eins"),
        Chap("c2", 5'000, "Zwei"),
        Chap("c3", 9'000, "Drei"),
    })));
    EXPECT_EQ(tags.title, L"Teil 1") << "the file's own title, not a chapter's";
    EXPECT_EQ(tags.album, L"Das Buch");
    EXPECT_EQ(tags.artist, L"Die Autorin");
    ASSERT_NE(tags.cover, nullptr);
    EXPECT_EQ(tags.cover->mimeType, "image/jpeg");
    EXPECT_EQ(tags.cover->pictureType, 3);
    EXPECT_EQ(tags.cover->description, L"d");
    EXPECT_EQ(tags.cover->data, front);
    ASSERT_EQ(tags.chapters.size(), 3u);
    EXPECT_EQ(tags.chapters[0].title, L"Eins");
    EXPECT_EQ(tags.chapters[1].startMs, 5'000u);
    EXPECT_EQ(tags.chapters[2].title, L"Drei");
    // The image holds 209 ms of audio.
    EXPECT_EQ(tags.chapterProblems,
              (std::vector<std::wstring>{L"Chapter marks were out of order; sorted by their start times",
                                         L"Chapter \"Zwei\" starts at 5000 ms, after the end of the audio (about 209 ms)",
                                         L"Chapter \"Drei\" starts at 9000 ms, after the end of the audio (about 209 ms)"}));
}

// The genre as a name the ID3 tag page can offer: ID3v2.3's "(n)" form and
// ID3v1's genre byte read as the names of the ID3v1 list.
TEST(SourceTagsTest, GenreIsReadAsItsName)
{
    SetLogEcho(false);
    TBytes id3v1(128, 0);
    id3v1[0] = 'T';
    id3v1[1] = 'A';
    id3v1[2] = 'G';
    id3v1[127] = 101;  // Speech
    const struct {
        const char* name;
        TBytes file;
        const wchar_t* genre;
    } cases[] = {
        {"text", File(TextFrame("TCON", "Audiobook")), L"Audiobook"},
        {"ID3v1 number in brackets", File(TextFrame("TCON", "(101)")), L"Speech"},
        {"none", File(TextFrame("TALB", "Buch")), L""},
        {"ID3v1 tag alone", Cat({File({}), id3v1}), L"Speech"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.file).genre, c.genre);
    }
}

TEST(SourceTagsTest, HostileOrMissingTagsGiveWhatCanBeUsed)
{
    SetLogEcho(false);
    struct TCase {
        const char* name;
        TBytes file;
        std::wstring artist;
        bool cover;
        std::uint64_t refused;
        std::size_t chapters;
    };
    const std::vector<TCase> cases = {
        {"no tag at all", {}, L"", false, 0, 0},
        {"junk", TBytes(5000, 0xAB), L"", false, 0, 0},
        {"TPE1 wins over TPE2", File(Cat({TextFrame("TPE2", "B"), TextFrame("TPE1", "A")})), L"A", false, 0, 0},
        {"a picture above the limit is left out",
         File(Apic(3, "image/jpeg", TBytes(kMaxCoverBytes + 1, 0x55))), L"", false, kMaxCoverBytes + 1, 0},
        {"a picture at the limit is taken", File(Apic(3, "image/jpeg", TBytes(kMaxCoverBytes - 2, 0x55))), L"", true,
         0, 0},
        {"an empty picture is none", File(Apic(3, "image/jpeg", {})), L"", false, 0, 0},
        {"a table of contents naming itself", File(Cat({Ctoc("t", true, {"t", "c"}), Chap("c", 7, "C")})), L"",
         false, 0, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TSourceTags tags = Read(c.file);
        EXPECT_EQ(tags.artist, c.artist);
        EXPECT_EQ(tags.cover != nullptr, c.cover);
        EXPECT_EQ(tags.refusedCoverBytes, c.refused);
        EXPECT_EQ(tags.chapters.size(), c.chapters);
    }
}

// 250 tables of contents that each list every table and the same chapters
// (a 300 KB tag): every chapter comes out once, and the walk follows each
// element once instead of each listing of it.
TEST(SourceTagsTest, CrossLinkedTablesOfContentsGiveEachChapterOnce)
{
    constexpr int kTables = 250;
    std::vector<std::string> tables;
    for (int i = 0; i < kTables; ++i) {
        tables.push_back("t" + std::to_string(i));
    }
    std::vector<std::string_view> children(tables.begin(), tables.end());
    for (const char* chapter : {"c2", "c0", "c1"}) {
        children.push_back(chapter);
    }
    TBytes frames;
    for (int i = 0; i < kTables; ++i) {
        const TBytes toc = Ctoc(tables[i], i == 0, children);
        frames.insert(frames.end(), toc.begin(), toc.end());
    }
    frames = Cat({frames, Chap("c0", 0, "A"), Chap("c1", 5000, "B"), Chap("c2", 9000, "C"), Chap("x", 7000, "X")});
    const TSourceTags tags = Read(File(frames));
    ASSERT_EQ(tags.chapters.size(), 4u);
    EXPECT_EQ(tags.chapters[0].title, L"A");
    EXPECT_EQ(tags.chapters[3].title, L"C");
}

class CMemorySource : public IId3v2Source {
public:
    explicit CMemorySource(const TBytes& bytes) : bytes(bytes) {}
    bool Read(std::uint64_t offset, std::size_t count, std::uint8_t* out) override
    {
        if (offset + count > bytes.size()) return false;
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), count, out);
        return true;
    }

private:
    const TBytes& bytes;
};

// Listings the chapter walk would not follow again are taken out before
// TagLib parses them; the chapters and their order stay exactly those of the
// whole tag (start times in walk order, so a changed order would be noted as
// a problem), embedded frames of the tables stay.
TEST(SourceTagsTest, RepeatedTableListingsAreLeftOutWithoutChangingTheChapters)
{
    const TBytes titled = Frame("CTOC", Cat({Sz("sub"), {1}, {3}, Sz("c2"), Sz("c1"), Sz("toc"),
                                             TextFrame("TIT2", "Teil")}));
    struct TCase {
        const char* name;
        TBytes frames;
        std::vector<std::wstring> titles;
    };
    std::vector<std::string> many;
    for (int i = 0; i < 200; ++i) many.push_back("t" + std::to_string(i));
    std::vector<std::string_view> manyChildren(many.begin(), many.end());
    manyChildren.push_back("c1");
    manyChildren.push_back("c0");
    TBytes crossLinked;
    for (std::size_t i = 0; i < many.size(); ++i) crossLinked = Cat({crossLinked, Ctoc(many[i], i == 0, manyChildren)});
    const std::vector<TCase> cases = {
        // The top table lists c1 after sub has taken it; "other" is never reached,
        // so c0 comes last, in frame order.
        {"a listing behind its first",
         Cat({Ctoc("toc", true, {"sub", "c1"}), titled, Ctoc("other", false, {"c1", "c0"}), Chap("c0", 100, "A"),
              Chap("c1", 50, "B"), Chap("c2", 0, "C")}),
         {L"C", L"B", L"A"}},
        {"200 tables listing each other", Cat({crossLinked, Chap("c0", 50, "A"), Chap("c1", 0, "B")}),
         {L"B", L"A"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TBytes file = File(c.frames);
        CMemorySource source(file);
        const TId3v2Repair repair = RepairId3v2Tag(source);
        ASSERT_FALSE(repair.tag.empty());
        EXPECT_LT(repair.tag.size(), 10 + c.frames.size());
        const TSourceTags tags = Read(file);
        std::vector<std::wstring> titles;
        for (const TChapter& chapter : tags.chapters) titles.push_back(chapter.title);
        EXPECT_EQ(titles, c.titles);
        EXPECT_TRUE(tags.chapterProblems.empty());
    }
    // A tree that lists each element once is read as it is.
    const TBytes plain = File(Cat({titled, Ctoc("toc", true, {"sub"}), Chap("c1", 0, "A"), Chap("c2", 1, "B")}));
    CMemorySource source(plain);
    EXPECT_TRUE(RepairId3v2Tag(source).tag.empty());
}

// Tags TagLib alone reads only in part; mutagen and players read them whole.
TEST(SourceTagsTest, ReadsTagsWithAnExtendedHeaderOrAnEmptyFrame)
{
    const TBytes frames = Cat({TextFrame("TALB", "Buch"), Chap("c0", 0, "Eins"), Chap("c1", 150, "Zwei")});
    struct TCase {
        const char* name;
        TBytes file;
    };
    const std::vector<TCase> cases = {
        // ID3v2.3.0 3.2: size 6 (without its own four bytes), flags, padding size.
        {"ID3v2.3 extended header", FileWithFlags(0x40, Cat({Be32(6), {0, 0}, Be32(0)}), frames)},
        {"ID3v2.3 extended header with CRC",
         FileWithFlags(0x40, Cat({Be32(10), {0x80, 0}, Be32(0), Be32(0x12345678)}), frames)},
        {"an empty CHAP frame before the others",
         File(Cat({TextFrame("TALB", "Buch"), Chap("c0", 0, "Eins"), Frame("CHAP", {}), Chap("c1", 150, "Zwei")}))},
        {"an empty text frame first", File(Cat({Frame("TIT2", {}), frames}))},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TSourceTags tags = Read(c.file);
        EXPECT_EQ(tags.album, L"Buch");
        ASSERT_EQ(tags.chapters.size(), 2u);
        EXPECT_EQ(tags.chapters[0].title, L"Eins");
        EXPECT_EQ(tags.chapters[1].title, L"Zwei");
        EXPECT_EQ(tags.chapters[1].startMs, 150u);
        EXPECT_TRUE(tags.chapterProblems.empty());
    }
}

TEST(SourceTagsTest, NotesChaptersPastTheEndButKeepsThem)
{
    TSourceTags tags;
    tags.lengthMs = 60'000;
    tags.chapters = {{0, L"A"}, {59'999, L"B"}, {60'000, L"C"}};
    NoteChaptersPastEnd(tags);
    EXPECT_EQ(tags.chapters.size(), 3u);
    EXPECT_EQ(tags.chapterProblems,
              std::vector<std::wstring>{L"Chapter \"C\" starts at 60000 ms, after the end of the audio (about 60000 ms)"});
}
