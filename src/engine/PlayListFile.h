#pragma once

#include <string>
#include <vector>

// The playlist of a split run: the track file names in the order they were
// written, saved as "<baseName>.m3u" in the tracks' directory when the object
// is destroyed, whatever the outcome of the run.
//
// One entry per line, each ended by a line feed; no header, no byte order
// mark. Lines are UTF-8 whatever the process locale: the tracks' names on
// disk are UTF-8 too, so each line holds exactly the bytes of the name a
// player has to open, and non-ASCII titles survive.
class CPlayListFile {
public:
    // directory ends with a path separator; baseName is the run's track
    // prefix. Nothing is created on disk yet.
    CPlayListFile(std::wstring directory, std::wstring baseName);
    // Writes the list (see Write).
    ~CPlayListFile();

    CPlayListFile(const CPlayListFile&) = delete;
    CPlayListFile& operator=(const CPlayListFile&) = delete;

    // Appends one entry: the bare file name of a track, relative to the
    // playlist's own directory.
    void Add(const std::wstring& entry);

    // Creates or replaces the file and writes every entry. A playlist that
    // cannot be written is logged as an ERROR and returns false; it never
    // changes the outcome of the run.
    bool Write() const;

private:
    std::wstring directory;
    std::wstring baseName;
    std::vector<std::wstring> entries;
};
