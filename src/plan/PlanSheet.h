#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/TrackReport.h"
#include "metadata/CueSheet.h"

// A split's plan as a CUE sheet: one FILE line per source (its bare name),
// one TRACK per planned track with its TITLE and INDEX 01 at the track's
// first frame, times from the start of that source's audio in CD frames
// (1/75 s). Split again with the sheet's marks as the only cuts, the plan
// gives the same tracks frame for frame: a mark lies at most 1/150 s plus
// the reader's millisecond from a frame boundary, and the cut goes to the
// nearest boundary (Layer III frames last 24 ms and more).

// The source a time on the book's time line belongs to: the last non-empty
// one starting at or before it (0 without fileStarts).
std::size_t SourceOfTime(const std::vector<std::uint64_t>& fileStarts, std::uint64_t time);

// The sheet of planned tracks. fileStarts: where each source starts on the
// book's time line (TSplitRunResult::fileStarts); a track belongs to the
// last non-empty source starting at or before it. album and artist, when
// set, become the sheet's TITLE and PERFORMER. A '"' in a title becomes
// '\'' (the format has no escape). UTF-8, lines ended by CR LF.
std::string FormatPlanCueSheet(const std::vector<TTrackReport>& tracks, const std::vector<std::wstring>& sources,
                               const std::vector<std::uint64_t>& fileStarts, const std::wstring& album = {},
                               const std::wstring& artist = {});

// The marks of a sheet for the sources of a run, one list per source,
// ordered and without repeats. The sheet's files are matched to the
// sources by bare file name; a sheet that names none of them is matched by
// order when it holds as many files (a single file: always). `error`
// names a FILE of the sheet that fits no source; the marks are then empty.
struct TPlanMarks {
    std::vector<std::vector<TChapter>> marks;
    std::wstring error;
    // What NormalizeChapters changed, one English line each.
    std::vector<std::wstring> problems;
};
TPlanMarks MarksOfCueSheet(const TCueSheet& sheet, const std::vector<std::wstring>& sources);

// Reads and parses a CUE sheet file of at most 1 MB; false with the reason
// in `error` when it cannot be read.
bool ReadCueSheetFile(const std::wstring& path, TCueSheet& sheet, std::wstring& error);

// Writes text to a file (created or replaced); false with the reason.
bool WriteTextFile(const std::wstring& path, const std::string& text, std::wstring& error);
