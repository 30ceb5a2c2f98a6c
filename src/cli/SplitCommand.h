#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "engine/SplitRun.h"
#include "plan/MarkSnapper.h"

namespace loc {
class CLocalStrings;
}

// The split mode of korvane-split: the options of the split options, tag and
// options pages as command-line options, one split run like the desktop
// program's (SplitRun.h), progress and results on the terminal.

// The options as typed; MakeSplitRunSettings converts and checks them.
struct TSplitCommandOptions {
    std::string output = ".";
    std::string preset = "audiobook";
    std::string trackLength;
    std::string noise;
    std::string minSilence;
    bool noSilence = false;
    bool separate = false;
    bool insertSilence = false;
    bool playlist = false;
    std::string prefix;
    std::string tags = "v2";
    std::string title;
    std::string album;
    std::string artist;
    std::string genre;
    std::string comment;
    std::string digits = "3";
    bool keepOrder = false;
    bool quiet = false;
    bool overwrite = false;
    bool dryRun = false;
    bool chapters = false;
    bool splitLongChapters = false;
    bool findChapters = false;
    bool noHeadingRecognition = false;
    bool fullAnalysis = false;
    bool noCover = false;
    bool trackTotal = false;
    // Plans: a CUE sheet whose marks cut, one to save the plan in, and the
    // distance marks are snapped into pauses, seconds.
    std::string cue;
    std::string saveCue;
    std::string snap;
    // Minutes after the track length in which the longest pause takes the cut.
    std::string bestPauseWithin;
    std::string gain;
    bool evenLoudness = false;
    bool replayGain = false;
};

// Exit statuses of a split. Checks before the run have their own; a run
// that ends badly exits with kExitRunBase + its ETaskStatus, so each kind
// of failure has its own status.
enum ESplitExit : int {
    EExitOk = 0,
    EExitUsage = 2,                 // as for every mode of the command
    EExitDestinationNotFound = 3,   // "Directory %s not found."
    EExitDestinationNotOpened = 4,  // "Could not open directoy %s."
    EExitFileNotFound = 5,          // "File %s not found."
    EExitFileNotOpened = 6,         // "Could not open file %s." or "%s is not a regular file."
    EExitTrackExists = 7,           // "The track file %s exists already." (without --overwrite)
    EExitPlanFile = 8,              // the --cue sheet cannot be read or fits no FILE, --save-cue cannot be written
    kExitRunBase = 10,              // 11 cancelled ... 19 silence detection failed
};

// Declares the split options with the variables they set.
void DeclareSplitOptions(CCommandLine& commandLine, TSplitCommandOptions& options);

// The help text of the split options' values: presets, noise levels, tags,
// exit statuses.
std::string SplitHelpNotes();

// The run's settings from the options alone, as MakeSplitRunSettings makes
// them but without sources, and with the album and artist as given (empty
// when not given). The library mode starts each book from these.
std::string MakeSplitOptionSettings(const TSplitCommandOptions& options, const CCommandLine& commandLine,
                                    const loc::CLocalStrings& strings, TSplitRunSettings& settings);

// Builds the run's settings from the options and the FILE operands, the way
// the desktop program's pages would: the preset first, then every option
// given on top of it. Files are put in natural order (NumericalStringCompare)
// unless keepOrder is set. Texts come from the English catalog: the default
// prefix and title "Track", the default genre "Speech". Album and artist not
// given come from the first file's tags (or its CUE sheet). Returns "" or the
// usage error, which names the option at fault.
std::string MakeSplitRunSettings(const TSplitCommandOptions& options, const CCommandLine& commandLine,
                                 const std::vector<std::string>& files, const loc::CLocalStrings& strings,
                                 TSplitRunSettings& settings);

// One track's line: where it starts, how long it is and how its end was
// placed, "start 0:00.000, length 10:02.345, cut in a pause of 1.8 s".
// The split prints it after "Wrote \"<path>\": ", a dry run after the bare
// file name, so that the two can be compared line by line.
std::string DescribeTrack(const TTrackReport& track);

// The closing summary, "4 tracks, shortest 2:20, longest 10:31; 2 cuts in
// pauses, 1 at the track length." and, when tracks ran much past the wanted
// length for want of a pause, the warning that names them (empty if none).
std::string SummarizeTracks(const TCutSummary& summary);
std::string NoPauseWarning(const std::vector<TTrackReport>& tracks, const TCutSummary& summary,
                           std::uint32_t trackLengthSeconds);
// With chapter marks cutting alone, the note that names the tracks much
// longer than the wanted length and the option that would cut them (empty if
// none).
std::string LongChaptersNote(const std::vector<TTrackReport>& tracks, const TCutSummary& summary,
                             std::uint32_t trackLengthSeconds);

// The even loudness's line for one source file: "Loudness of NAME: -23.4
// LUFS, peak -3.1 dBFS; gain +6.0 dB (4 steps)", with ", held back to avoid
// clipping" when the peak kept the gain down.
std::string DescribeLoudness(const std::wstring& fileName, const TSourceLoudness& loudness);

// Runs the split: checks, then the run on a one-worker pool, this thread
// handling the run's events. Prints one "Wrote ..." line per track to `out`
// (in a dry run the planned file name instead, and nothing is written), a
// progress bar to `err` when `progressBar` is set, then the summary, the
// catalog's message (the success message, or in a dry run "Dry run: nothing
// was written.", to `out`, any other to `err`) and the no-pause warning to
// `err`. `quiet` leaves only the error messages.
// The first SIGINT, SIGTERM, SIGHUP or SIGPIPE cancels the run
// (CInterruptGuard): tracks written so far stay, the one being written goes
// with its temporary file, and nothing more reaches a closed pipe. Unless `overwrite` is set (or it is a dry
// run), a destination that holds a file named like a track of the run
// refuses the run before anything is written. A file listed twice is warned
// about. A run that wrote no track is no success. Returns an ESplitExit value.
int RunSplitCommand(const TSplitRunSettings& settings, const loc::CLocalStrings& strings, bool quiet,
                    bool progressBar, std::ostream& out, std::ostream& err, bool overwrite = false,
                    TSplitRunResult* finalResult = nullptr);

// The plan steps around a run. Before it (PreparePlan): --cue reads the
// sheet's marks into settings.chapterMarks; --snap analyses the book and
// moves every chapter mark (the sheet's, else the sources' own) into the
// nearest pause within the distance, printing one line per mark to `out`
// unless quiet. After a successful run (SavePlan): --save-cue writes the
// tracks as a CUE sheet. Each returns EExitOk or the exit status, with the
// message printed to `err`.
int PreparePlan(const TSplitCommandOptions& options, TSplitRunSettings& settings, bool quiet, std::ostream& out,
                std::ostream& err);
int SavePlan(const TSplitCommandOptions& options, const TSplitRunSettings& settings, const TSplitRunResult& result,
             std::ostream& err);

// One line of the snap report: "mark "Title" of part 1.mp3 moved from
// 0:30.000 to 0:31.236 (+1.236 s), into a pause of 1.8 s" or "... at
// 0:30.000 stays: no pause within 3 s".
std::string DescribeSnappedMark(const TSnappedMark& mark, const std::vector<std::wstring>& sources,
                                std::uint32_t distanceMs);
