/*
 * Reads an MP3 file's tags, from a path or from bytes in memory, through TagLib. ReadFromStream
 * first asks RepairId3v2Tag, through CStreamSource, for a repaired ID3v2 tag. When it gets one,
 * TagLib parses CSplicedStream, which serves the repaired bytes and then the file beyond the
 * replaced range. Text fields come from ID3v2 first and then the combined view. ReadId3v2 adds the
 * album-artist fallback, the cover and the chapters in the order CollectChapterFrames gives.
 * Chapters are then sorted, de-duplicated and checked against the audio length. ReadSourceTags
 * reads a CUE sheet only when the tag gave neither chapters nor problems.
 */
#include "metadata/SourceTags.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <string_view>
#include <system_error>

#include <fmt/format.h>
#include <fmt/xchar.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/chapterframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>
#include <taglib/tableofcontentsframe.h>
#include <taglib/tag.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tfilestream.h>

#include "base/Log.h"
#include "base/Utf8.h"
#include "metadata/CueSheet.h"
#include "metadata/Id3v2Repair.h"

namespace fs = std::filesystem;

namespace {

// A CUE sheet is a few kilobytes of text; anything larger is no sheet.
constexpr std::uintmax_t kMaxCueSheetBytes = 1024 * 1024;
// CTOC frames may list other CTOC frames; a hostile tag could nest them
// without end or in a circle.
constexpr int kMaxTocDepth = 8;

std::wstring Text(const TagLib::String& text)
{
    // An empty TagLib string gives an empty std::wstring without conversion, so callers can test
    // every field with empty().
    return text.isEmpty() ? std::wstring() : text.toWString();
}

std::string IdOf(const TagLib::ByteVector& id)
{
    // Element ids are raw bytes, copied with their exact size, so ids holding zero bytes stay
    // whole and distinct as map keys.
    return std::string(id.data(), id.size());
}

// The CHAP frames in the order the table of contents gives them: the
// top-level CTOC's children depth first, then any CHAP it does not list.
// A hostile tag may list thousands of elements, cross-link its CTOC frames
// or nest them in a circle: each element id is looked up once in a map and
// each id is followed once, so the work grows with the tag's size, never
// with its square. The tag repair (Id3v2Repair.cpp) takes out beforehand the
// listings this walk would skip, by the same rules: change both together.
void CollectChapterFrames(const TagLib::ID3v2::Tag& tag, std::vector<const TagLib::ID3v2::ChapterFrame*>& out)
{
    using TagLib::ID3v2::ChapterFrame;
    using TagLib::ID3v2::TableOfContentsFrame;
    std::vector<const ChapterFrame*> all;
    // Several CHAP frames may share one element id, so each id maps to all of them; `all` keeps
    // the tag's order for the closing pass.
    std::unordered_map<std::string, std::vector<const ChapterFrame*>> chaptersById;
    for (const TagLib::ID3v2::Frame* frame : tag.frameList("CHAP")) {
        if (const auto* chapter = dynamic_cast<const ChapterFrame*>(frame)) {
            all.push_back(chapter);
            chaptersById[IdOf(chapter->elementID())].push_back(chapter);
        }
    }
    std::unordered_map<std::string, std::vector<const TableOfContentsFrame*>> tocsById;
    const TableOfContentsFrame* top = nullptr;
    for (const TagLib::ID3v2::Frame* frame : tag.frameList("CTOC")) {
        if (const auto* toc = dynamic_cast<const TableOfContentsFrame*>(frame)) {
            tocsById[IdOf(toc->elementID())].push_back(toc);
            // Only the first top-level CTOC starts the walk; any other CTOC is reached only when
            // some walked table lists it.
            if (top == nullptr && toc->isTopLevel()) {
                top = toc;
            }
        }
    }

    // taken makes each CHAP appear once in out, followed lets each child id be followed once
    // across all tables, and visited stops a CTOC from being walked twice, even one that lists its
    // own id.
    std::unordered_set<const ChapterFrame*> taken;
    std::unordered_set<std::string> followed;
    std::unordered_set<const TableOfContentsFrame*> visited;
    auto walk = [&](auto& self, const TableOfContentsFrame* toc, int depth) -> void {
        // The top is walked at depth 0, so nested tables down to depth 8 are walked and one at
        // depth 9 returns at once.
        if (depth > kMaxTocDepth || !visited.insert(toc).second) {
            return;
        }
        const TagLib::ByteVectorList children = toc->childElements();
        for (const TagLib::ByteVector& child : children) {
            std::string id = IdOf(child);
            // If two tables both list "ch1", the second listing is skipped whole: its chapters
            // were already taken and its tables already walked.
            if (!followed.insert(id).second) {
                continue;
            }
            if (const auto chapters = chaptersById.find(id); chapters != chaptersById.end()) {
                for (const ChapterFrame* chapter : chapters->second) {
                    if (taken.insert(chapter).second) {
                        out.push_back(chapter);
                    }
                }
            }
            // One id may name both CHAP and CTOC frames; its chapters are emitted first, then its
            // tables are walked in place, keeping depth-first order.
            if (const auto tocs = tocsById.find(id); tocs != tocsById.end()) {
                for (const TableOfContentsFrame* nested : tocs->second) {
                    self(self, nested, depth + 1);
                }
            }
        }
    };
    if (top != nullptr) {
        walk(walk, top, 0);
    }
    // Chapters no walked table reached follow in tag order; taken drops those already emitted.
    for (const ChapterFrame* chapter : all) {
        if (taken.insert(chapter).second) {
            out.push_back(chapter);
        }
    }
}

void ReadId3v2(TagLib::ID3v2::Tag& tag, TSourceTags& tags)
{
    // ReadFromStream has already set artist from TPE1 or the combined view, so TPE2 is used only
    // when both were empty.
    if (tags.artist.empty()) {
        const TagLib::ID3v2::FrameList& albumArtist = tag.frameList("TPE2");
        if (!albumArtist.isEmpty()) {
            tags.artist = Text(albumArtist.front()->toString());
        }
    }

    using TagLib::ID3v2::AttachedPictureFrame;
    const AttachedPictureFrame* chosen = nullptr;
    for (const TagLib::ID3v2::Frame* frame : tag.frameList("APIC")) {
        const auto* picture = dynamic_cast<const AttachedPictureFrame*>(frame);
        if (picture == nullptr || picture->picture().isEmpty()) {
            continue;
        }
        // The first non-empty picture is kept until a front cover appears; for pictures [other,
        // front, front] the first front cover wins.
        if (chosen == nullptr || (picture->type() == AttachedPictureFrame::FrontCover &&
                                  chosen->type() != AttachedPictureFrame::FrontCover)) {
            chosen = picture;
        }
    }
    if (chosen != nullptr) {
        const TagLib::ByteVector& bytes = chosen->picture();
        // An oversized picture is only measured; ReadSourceTags logs refusedCoverBytes later, and
        // cover stays null.
        if (bytes.size() > kMaxCoverBytes) {
            tags.refusedCoverBytes = bytes.size();
        } else {
            auto cover = std::make_shared<TCoverPicture>();
            cover->mimeType = chosen->mimeType().to8Bit(false);
            cover->pictureType = static_cast<std::uint8_t>(chosen->type());
            cover->description = Text(chosen->description());
            cover->data.assign(bytes.begin(), bytes.end());
            tags.cover = std::move(cover);
        }
    }

    std::vector<const TagLib::ID3v2::ChapterFrame*> frames;
    CollectChapterFrames(tag, frames);
    for (const TagLib::ID3v2::ChapterFrame* frame : frames) {
        TChapter chapter;
        chapter.startMs = frame->startTime();
        // A chapter without an embedded TIT2 keeps an empty title.
        const TagLib::ID3v2::FrameList& titles = frame->embeddedFrameList("TIT2");
        if (!titles.isEmpty()) {
            chapter.title = Text(titles.front()->toString());
        }
        tags.chapters.push_back(std::move(chapter));
    }
}

// The file's bytes for the repair, through TagLib's stream.
class CStreamSource : public IId3v2Source {
public:
    explicit CStreamSource(TagLib::IOStream& stream) : stream(stream) {}

    bool Read(std::uint64_t offset, std::size_t count, std::uint8_t* out) override
    {
        // A read reaching past the stream's end fails before any seek; a negative length counts as
        // 0.
        if (offset + count > static_cast<std::uint64_t>(std::max(0L, stream.length()))) {
            return false;
        }
        stream.seek(static_cast<long>(offset));
        const TagLib::ByteVector bytes = stream.readBlock(static_cast<unsigned long>(count));
        // A short read also fails, so out is written only when all count bytes arrived.
        if (bytes.size() != count) {
            return false;
        }
        std::copy(bytes.begin(), bytes.end(), out);
        return true;
    }

private:
    TagLib::IOStream& stream;
};

// The file as TagLib should see it: the repaired tag in place of the file's
// own, then the file's bytes behind that tag. Read only.
class CSplicedStream : public TagLib::IOStream {
public:
    // head is held by reference, so the vector must outlive this stream; in ReadFromStream both
    // are locals of the same call.
    CSplicedStream(TagLib::IOStream& file, const std::vector<std::uint8_t>& head, std::uint64_t replaced)
        : file(file), head(head), replaced(static_cast<long>(replaced))
    {
    }

    TagLib::FileName name() const override { return file.name(); }

    // Spliced offset p below head.size() reads from head; from there it maps to file offset p -
    // head.size() + replaced. With head 1000, replaced 1500, position 990 and length 20, ten bytes
    // come from head, then ten from file offset 1500.
    TagLib::ByteVector readBlock(unsigned long length) override
    {
        TagLib::ByteVector out;
        const auto headSize = static_cast<long>(head.size());
        if (position < headSize && length > 0) {
            const auto count = std::min<unsigned long>(length, static_cast<unsigned long>(headSize - position));
            out.append(TagLib::ByteVector(reinterpret_cast<const char*>(head.data()) + position,
                                          static_cast<unsigned int>(count)));
            position += static_cast<long>(count);
            length -= count;
        }
        if (length > 0) {
            file.seek(position - headSize + replaced);
            const TagLib::ByteVector rest = file.readBlock(length);
            out.append(rest);
            // position advances only by what the file returned, so a read at the end yields fewer
            // bytes.
            position += static_cast<long>(rest.size());
        }
        return out;
    }

    // Writes, inserts, removals and truncation do nothing; readOnly tells TagLib not to try them.
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return file.isOpen(); }

    void seek(long offset, Position from) override
    {
        // The offset is taken from the start, the current position or length(); a result below 0
        // becomes 0.
        const long base = from == Beginning ? 0 : from == Current ? position : length();
        position = std::max(0L, base + offset);
    }

    long tell() const override { return position; }
    // With head 1000, replaced 1500 and a file of 5,000,000 bytes, the length is 1000 + 4,998,500
    // = 4,999,500.
    long length() override { return static_cast<long>(head.size()) + std::max(0L, file.length() - replaced); }
    void truncate(long) override {}

private:
    TagLib::IOStream& file;
    const std::vector<std::uint8_t>& head;
    long replaced;
    long position = 0;
};

TSourceTags ReadFromStream(TagLib::IOStream& stream)
{
    TSourceTags tags;
    CStreamSource source(stream);
    const TId3v2Repair repair = RepairId3v2Tag(source);
    for (const std::wstring& note : repair.notes) {
        LogInfo(L"{}", note);
    }
    // Repair losses start the problem list; NormalizeChapters and NoteChaptersPastEnd append to
    // it.
    tags.chapterProblems = repair.losses;

    // A repaired tag is read in place of the file's own, which TagLib then
    // never parses (a hostile one would cost it seconds).
    CSplicedStream spliced(stream, repair.tag, repair.replacedBytes);
    TagLib::IOStream& read = repair.tag.empty() ? stream : static_cast<TagLib::IOStream&>(spliced);
    // CStreamSource left the stream at wherever its last read ended, so TagLib must start from
    // offset 0.
    read.seek(0);
    // The third argument asks TagLib to read audio properties, which lengthMs needs below.
    TagLib::MPEG::File file(&read, TagLib::ID3v2::FrameFactory::instance(), true);
    if (!file.isValid()) {
        return tags;
    }
    // Passing false means a file without an ID3v2 tag gets none created.
    TagLib::ID3v2::Tag* id3 = file.hasID3v2Tag() ? file.ID3v2Tag(false) : nullptr;
    // The combined view: ID3v2, else APEv2, else ID3v1.
    const TagLib::Tag* combined = file.tag();
    // A field empty in ID3v2 falls back to the combined view, e.g. an APEv2 title when the ID3v2
    // tag has no TIT2.
    auto field = [&](TagLib::String (TagLib::Tag::*get)() const) {
        std::wstring value = id3 != nullptr ? Text((id3->*get)()) : std::wstring();
        return value.empty() && combined != nullptr ? Text((combined->*get)()) : value;
    };
    tags.title = field(&TagLib::Tag::title);
    tags.album = field(&TagLib::Tag::album);
    tags.artist = field(&TagLib::Tag::artist);
    tags.genre = field(&TagLib::Tag::genre);
    if (id3 != nullptr) {
        ReadId3v2(*id3, tags);
    }
    // Chapters are normalized before the length check, so each note names a chapter that was kept.
    NormalizeChapters(tags.chapters, tags.chapterProblems);
    if (const TagLib::MPEG::Properties* audio = file.audioProperties()) {
        // A negative length from TagLib becomes 0, which NoteChaptersPastEnd treats as unknown.
        tags.lengthMs = static_cast<std::uint32_t>(std::max(0, audio->lengthInMilliseconds()));
    }
    NoteChaptersPastEnd(tags);
    return tags;
}

// "book.cue" or "book.CUE" beside "book.mp3".
fs::path FindCueSheet(const fs::path& source)
{
    std::error_code ec;
    // The spellings are tried in turn; filesystem errors land in ec and count as not found.
    for (const char* extension : {".cue", ".CUE", ".Cue"}) {
        fs::path candidate = source;
        candidate.replace_extension(extension);
        if (fs::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return {};
}

void ReadCueSheet(const fs::path& source, TSourceTags& tags)
{
    const fs::path sheetPath = FindCueSheet(source);
    if (sheetPath.empty()) {
        return;
    }
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(sheetPath, ec);
    // A size error and a sheet above 1 MB are both refused with the same warning.
    if (ec || size > kMaxCueSheetBytes) {
        LogWarn(L"CUE sheet {} is no text file of at most 1 MB; not read", WideFromPath(sheetPath));
        return;
    }
    std::ifstream in(sheetPath, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A read that fails or comes up short leaves chapters and problems untouched.
    if (!in) {
        LogWarn(L"CUE sheet {} could not be read", WideFromPath(sheetPath));
        return;
    }
    TCueSheet sheet = ParseCueSheet(text);
    tags.cueSheetPath = WideFromPath(sheetPath);
    // The sheet's chapters and problems replace the tag's, which were both empty when this is
    // called.
    tags.chapters = std::move(sheet.chapters);
    tags.chapterProblems = std::move(sheet.problems);
    NormalizeChapters(tags.chapters, tags.chapterProblems);
    NoteChaptersPastEnd(tags);
    // Album and artist from the sheet fill in only what the tag left empty.
    if (tags.album.empty()) {
        tags.album = sheet.title;
    }
    if (tags.artist.empty()) {
        tags.artist = sheet.performer;
    }
}

} // namespace

void NoteChaptersPastEnd(TSourceTags& tags)
{
    // An unknown length (0) skips the check, so no mark is noted.
    if (tags.lengthMs == 0) {
        return;
    }
    for (const TChapter& chapter : tags.chapters) {
        // A mark starting exactly at lengthMs is noted too.
        if (chapter.startMs >= tags.lengthMs) {
            tags.chapterProblems.push_back(fmt::format(
                L"Chapter \"{}\" starts at {} ms, after the end of the audio (about {} ms)", chapter.title,
                chapter.startMs, tags.lengthMs));
        }
    }
}

void NormalizeChapters(std::vector<TChapter>& chapters, std::vector<std::wstring>& problems)
{
    auto earlier = [](const TChapter& a, const TChapter& b) { return a.startMs < b.startMs; };
    if (!std::is_sorted(chapters.begin(), chapters.end(), earlier)) {
        problems.push_back(L"Chapter marks were out of order; sorted by their start times");
        // stable_sort keeps the listed order among equal starts, so the loop below keeps the first
        // listed of them.
        std::stable_sort(chapters.begin(), chapters.end(), earlier);
    }
    std::vector<TChapter> kept;
    kept.reserve(chapters.size());
    for (TChapter& chapter : chapters) {
        // The input is sorted, so equal starts are adjacent: for starts 0, 5000 "B", 5000 "C", "C"
        // is left out and noted.
        if (!kept.empty() && kept.back().startMs == chapter.startMs) {
            problems.push_back(fmt::format(L"Chapter \"{}\" starts at {} ms like \"{}\"; left out", chapter.title,
                                           chapter.startMs, kept.back().title));
            continue;
        }
        kept.push_back(std::move(chapter));
    }
    chapters = std::move(kept);
}

TSourceTags ReadSourceTags(const std::wstring& path)
{
    const fs::path source = PathFromWide(path);
    TSourceTags tags;
    // Only a regular file is read: opening a pipe or a device would wait
    // for a writer or never end.
    std::error_code ec;
    // A path that is not a regular file gives an empty record, and no CUE sheet is looked for.
    if (!fs::is_regular_file(source, ec)) {
        return tags;
    }
    {
        // true opens the file read-only; the block closes it before the CUE sheet is read.
        TagLib::FileStream stream(source.c_str(), true);
        if (stream.isOpen()) {
            tags = ReadFromStream(stream);
        }
    }
    // Repair losses or tag chapter problems keep the CUE sheet from being read, even when no
    // chapter survived.
    if (tags.chapters.empty() && tags.chapterProblems.empty()) {
        ReadCueSheet(source, tags);
    }
    if (tags.refusedCoverBytes != 0) {
        LogWarn(L"The cover picture of {} has {} bytes, more than {}; the tracks get none", path,
                tags.refusedCoverBytes, kMaxCoverBytes);
    }
    for (const std::wstring& problem : tags.chapterProblems) {
        // Problems are logged against the sheet's path when the chapters came from a sheet, else
        // against the source.
        LogWarn(L"{}: {}", tags.cueSheetPath.empty() ? path : tags.cueSheetPath, problem);
    }
    return tags;
}

TSourceTags ReadSourceTagsFromMemory(const std::uint8_t* data, std::size_t size)
{
    // The bytes are copied into a ByteVector that the stream reads; no CUE sheet is looked for.
    TagLib::ByteVector bytes(reinterpret_cast<const char*>(data), static_cast<unsigned int>(size));
    TagLib::ByteVectorStream stream(bytes);
    return ReadFromStream(stream);
}
