#pragma once

#include <wx/string.h>

#include "engine/SplitRun.h"

class wxWindow;

// Where the tracks of a run go, as the options page sets it.
struct TRunDestinationChoice {
    // The tracks go beside the sources (the source directory), not into a
    // directory the user chooses for each run.
    bool sourceDirectory = false;
    // A sub directory named after the book holds them.
    bool bookDirectory = false;
};

// What a split run (CSplitRunner) needs from the window it runs in: the run
// settings as the pages hold them, the directories, and a few callbacks for
// what the run shows there. The main frame is the one host; a test may
// stand in for it. GUI thread only; the host outlives the runner.
class ISplitRunHost {
public:
    virtual ~ISplitRunHost() = default;

    // The parent of the run's dialogs (destination, progress, messages).
    virtual wxWindow& GetRunWindow() = 0;

    // Brings the file list to the front: a run starts there and marks the
    // file it splits.
    virtual void ShowFileList() = 0;
    // The run's settings from the pages, without destination and track
    // prefix: the listed files in order, the split options, the tag options
    // (their title proposed from the first file), merge and playlist, and
    // the first file's tags when the host has read them (firstSourceTags:
    // its album names the book's folder; never read on the GUI thread).
    // No files: nothing to split.
    virtual TSplitRunSettings GetRunSettings() = 0;
    virtual TRunDestinationChoice GetDestinationChoice() const = 0;

    // The last used destination directory, proposed for the next run.
    virtual wxString GetDestinationDirectory() const = 0;
    virtual void SetDestinationDirectory(const wxString& directory) = 0;
    // The directory of the last file added.
    virtual wxString GetSourceDirectory() const = 0;

    // The file at this index of the run is being split.
    virtual void MarkRunFile(int fileIndex) = 0;
    virtual void SetRunStatus(const wxString& text) = 0;
};
