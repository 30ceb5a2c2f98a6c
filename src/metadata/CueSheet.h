#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "metadata/SourceTags.h"

// A CUE sheet's tracks as chapter marks: each TRACK's TITLE and its INDEX 01
// time (mm:ss:ff, 75 frames per second, minutes may exceed 99). Only the
// tracks of the sheet's first FILE count as `chapters`: a sheet of the same
// base name as the MP3 describes that one file; `files` holds them all. The text is UTF-8 (a byte order mark is
// skipped) or, where it is no valid UTF-8, ISO-8859-1.
struct TCueSheet {
    // The sheet's own TITLE and PERFORMER (before the first TRACK).
    std::wstring title;
    std::wstring performer;
    // The marks of the first FILE, in the order of the sheet;
    // NormalizeChapters orders them.
    std::vector<TChapter> chapters;
    // Every FILE of the sheet with its marks (times from that file's
    // start), as a plan of several files holds them. Tracks before the
    // first FILE line count to a file with an empty name.
    struct TFile {
        std::wstring name;
        std::vector<TChapter> chapters;
    };
    std::vector<TFile> files;
    // One English line per track left out, with the sheet's line number.
    std::vector<std::wstring> problems;
};

TCueSheet ParseCueSheet(std::string_view text);
