#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What a source file already says about its book: album, author, cover
// picture and chapter marks. Read once per source before a run; the tracks
// take them over (their own tags are written by the engine).

// An attached picture as the ID3v2 APIC frame carries it (ID3v2.3.0 section
// 4.15); the bytes are copied into each track unchanged.
struct TCoverPicture {
    // "image/jpeg", "image/png"; ID3v2.2's three-letter formats are mapped
    // to these by the reader.
    std::string mimeType;
    // 3 = front cover; 0 = other (the APIC picture type list).
    std::uint8_t pictureType = 3;
    std::wstring description;
    std::vector<std::uint8_t> data;
};

// Where a chapter mark comes from; the cut it makes is reported as such.
enum EMarkOrigin : int {
    EMarkFromTag = 0,       // an ID3v2 CHAP frame of the source
    EMarkFromCueSheet = 1,  // a CUE sheet (beside the source, or named by the user)
    EMarkFoundInSpeech = 2, // a chapter break found by listening to the speech
    EMarkPlacedByHand = 3,  // a cut the user placed or moved
};

// One chapter mark: where it starts in its own source file and its title
// (may be empty).
struct TChapter {
    // Milliseconds from the start of the source's audio.
    std::uint32_t startMs = 0;
    std::wstring title;
    // EMarkOrigin.
    int origin = EMarkFromTag;
};

struct TSourceTags {
    // TIT2: the file's own title (a part or chapter of the book); empty
    // when the file has none.
    std::wstring title;
    // TALB; empty when the file has none.
    std::wstring album;
    // TPE1, else TPE2 (album artist); audiobooks name the author in either.
    std::wstring artist;
    // TCON as a name ("Audiobook"; ID3v1 genre numbers and "(101)" read as
    // their names); empty when the file has none.
    std::wstring genre;
    // The first front cover, else the first picture; null when there is
    // none or it is larger than kMaxCoverBytes.
    std::shared_ptr<const TCoverPicture> cover;
    // Size of a picture that was left out for its size, else 0.
    std::uint64_t refusedCoverBytes = 0;
    // Ordered by start, no two at the same start. From the ID3v2 CHAP frames
    // (in the order of the top-level CTOC when there is one), else from a
    // CUE sheet of the same base name.
    std::vector<TChapter> chapters;
    // The audio's length as the headers tell it (exact with a Xing or VBRI
    // frame, else estimated from the first frame's bitrate); 0: unknown.
    std::uint32_t lengthMs = 0;
    // Where the chapters came from: a "*.cue" path, or empty for the tag.
    std::wstring cueSheetPath;
    // Marks left out or put in order (unordered, repeated, unreadable times),
    // one English line each for the log; empty when the list was clean.
    std::vector<std::wstring> chapterProblems;
};

// A picture above this is not copied: it would be written into every track
// (a 50 MB picture in a book of 100 tracks is 5 GB). Covers are well below.
constexpr std::uint64_t kMaxCoverBytes = 16ull * 1024 * 1024;

// Reads the tags of an MP3 file (ID3v2.2/2.3/2.4, ID3v1, APEv2) and, when
// its tag holds no chapters, the CUE sheet beside it ("book.cue" for
// "book.mp3", either case of the extension). A file that cannot be read or
// holds no tag gives an empty record; nothing here fails a run.
TSourceTags ReadSourceTags(const std::wstring& path);

// The same for a file image in memory (no CUE sheet is looked for).
TSourceTags ReadSourceTagsFromMemory(const std::uint8_t* data, std::size_t size);

// Notes in chapterProblems each mark that starts at or after lengthMs. The
// mark stays: the length may be an estimate, and the splitter cuts only at
// marks the audio reaches.
void NoteChaptersPastEnd(TSourceTags& tags);

// Sorts chapter marks by start, keeps the first of marks at the same start
// and notes in `problems` what it changed.
void NormalizeChapters(std::vector<TChapter>& chapters, std::vector<std::wstring>& problems);
