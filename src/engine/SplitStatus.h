#pragma once

#include <string>

// Outcome codes of one source file's split. `TStatus::code` carries them as a
// plain int so that any value can travel; the split task maps them to the
// task status the user is told (ProgressInfo.h). The fixed underlying type
// makes every int a valid value of the enumeration.
enum ESplitCode : int {
    ESplitOk = 0,             // the file ended normally, or was empty
    ESplitCancelled = 1,      // the cancel flag was seen
    ESplitReadError = 2,      // the source could not be opened or read
    ESplitWriteError = 3,     // a track file could not be created or written
    ESplitCorruptInput = 4,   // no usable MP3 data (no sync, garbage, no track)
    ESplitEngineError = 5,    // detector out of protocol, cut beyond the buffer
    ESplitDecoderError = 6,   // the decoder could not work
    ESplitNoSilenceFound = 7, // two hours analysed without finding a pause
};

// Progress or final outcome of one file's split, sent by the splitter on the
// worker thread. Passed by value.
struct TStatus {
    // Part of the source file consumed, 0 to 100 (99 after a failed final write).
    int percent = 0;
    // The number the next track file would get.
    int trackNumber = 0;
    // False for a progress report, true for the one final status of a file.
    bool finished = false;
    // An ESplitCode; meaningful when finished is true.
    int code = ESplitOk;
    // With a write error: the path that could not be written and the
    // system's reason ("<path>: No space left on device"); else empty.
    std::wstring detail;
};
