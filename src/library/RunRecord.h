#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TSplitRunSettings;

// The record of a book's complete run, kept in the book's destination folder
// as ".korvane-run": the settings the run was made with, every source (name,
// size, time of last change), the files it wrote and the audio's length. A
// later run of the library compares its own record with it: the same means
// the tracks are there already, different means the book changed.
//
// Lines of bytes, one fact each ("setting track-length=600", "source 4711
// 1733900000000000000 Part 1.mp3", "track Track 001.mp3"). Names keep the
// file system's bytes, whatever their encoding; a line break or a backslash
// in a value is escaped ("\n", "\\").

inline constexpr const char* kRunRecordName = ".korvane-run";

struct TRunRecord {
    // "key=value": every setting that changes what the tracks hold or how
    // they are named.
    std::vector<std::string> settings;
    // "size mtime name" of each source, in run order; the name alone (the
    // sources of a book lie in its folder).
    std::vector<std::string> sources;
    // The file names the run wrote: the tracks, then the playlist.
    std::vector<std::string> tracks;
    std::string playlist;
    // The tracks' audio, 100 ns units.
    std::uint64_t length = 0;
};

// The settings and sources of a run about to be made (tracks and length
// empty). A source that cannot be read gets the size and time -1.
TRunRecord MakeRunRecord(const TSplitRunSettings& settings);

// Whether two records are of the same run: the same settings and sources.
bool IsSameRun(const TRunRecord& first, const TRunRecord& second);

// Reads the folder's record; false when there is none or it is not one.
bool ReadRunRecord(const std::wstring& folder, TRunRecord& record);

// Writes the record into the folder under a temporary name and renames it,
// so that a record is whole or absent. Returns "" or the reason it failed.
std::string WriteRunRecord(const std::wstring& folder, const TRunRecord& record);

// Removes the record (if any) and the files it names, leaving the folder's
// other files alone. Returns false if one of them could not be removed.
bool RemoveRecordedRun(const std::wstring& folder, const TRunRecord& record);
