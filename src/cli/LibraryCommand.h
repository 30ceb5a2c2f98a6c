#pragma once

#include <ostream>
#include <string>

#include "cli/SplitCommand.h"

namespace loc {
class CLocalStrings;
}

// The library mode of korvane-split: `--library SRC -o DEST` splits every
// book found under SRC (LibraryScan.h) into DEST/<the book's path under
// SRC>, several books at once (RunLibrary), with the split options applied
// to every book. One line per book as it ends, in the books' order, and the
// summary at the end.

struct TLibraryCommandOptions {
    std::string library;
    std::string jobs;
};

// The exit status when every book was split or skipped is 0; this one
// says that some book failed (the others were split).
constexpr int kExitBooksFailed = 8;

void DeclareLibraryOptions(CCommandLine& commandLine, TLibraryCommandOptions& options);

// Runs the library mode. `split` are the split options as typed (output,
// dry run, overwrite, quiet, tags ...). The first SIGINT, SIGTERM, SIGHUP
// or SIGPIPE (CInterruptGuard) stops the library: books finished stay, running books are cancelled and
// leave no track, the others are not started. Returns the exit status:
// 0, kExitBooksFailed, EExitUsage, EExitFileNotFound (SRC missing or holding
// no book), EExitDestinationNotOpened (DEST cannot be made) or
// kExitRunBase + ETaskCancelled after a stop.
int RunLibraryCommand(const TLibraryCommandOptions& options, const TSplitCommandOptions& split,
                      const CCommandLine& commandLine, const loc::CLocalStrings& strings, std::ostream& out,
                      std::ostream& err);
