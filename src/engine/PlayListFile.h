#pragma once

#include <string>
#include <vector>

// The playlist of a split run: the track file names in the order they were
// written, saved as "<baseName>.m3u" in the tracks' directory at the end of
// the run, whatever its outcome (by Write, or else when the object is
// destroyed).
//
// One entry per line, each ended by a line feed; no header, no byte order
// mark. Lines are UTF-8 whatever the process locale: the tracks' names on
// disk are UTF-8 too, so each line holds exactly the bytes of the name a
// player has to open, and non-ASCII titles survive.
//
// The file is written like the tracks (COutputFile): under a temporary name
// created without following a link, then renamed, so a link named like the
// playlist is replaced, not written through; and never in place of a source
// of the run.
class CPlayListFile {
public:
    // directory ends with a path separator; baseName is the run's track
    // prefix. Nothing is created on disk yet.
    CPlayListFile(std::wstring directory, std::wstring baseName);
    // Writes the list (see Write) unless Write was called.
    ~CPlayListFile();

    CPlayListFile(const CPlayListFile&) = delete;
    CPlayListFile& operator=(const CPlayListFile&) = delete;

    // Appends one entry: the bare file name of a track, relative to the
    // playlist's own directory.
    void Add(const std::wstring& entry);

    // Files the playlist must never replace: the run's sources. Compared by
    // file identity, so another spelling, a hard or a symbolic link of a
    // source counts too.
    void SetProtectedPaths(std::vector<std::wstring> paths);

    // Creates or replaces the file and writes every entry. A playlist that
    // cannot be written (a folder of its name, a full disk, a source in its
    // place) is logged as an ERROR and returns false; GetFailure then tells
    // the path and the reason.
    bool Write();
    const std::wstring& GetFailure() const { return failure; }
    std::wstring GetPath() const { return directory + baseName + L".m3u"; }

private:
    bool Fail(const wchar_t* what, const std::wstring& reason);

    std::wstring directory;
    std::wstring baseName;
    std::vector<std::wstring> entries;
    std::vector<std::wstring> protectedPaths;
    bool written = false;
    std::wstring failure;
};
