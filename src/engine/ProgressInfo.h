#pragma once

// What a split task reports to the run's handler, on the worker thread.

struct TTrackReport;

enum EInfoType : int {
    EInfoStatus = 0,      // the file's final outcome
    EInfoFileWritten = 1, // a track file was closed
    EInfoProgress = 2,    // the percent of the file changed
    // The chapters of the file are being found in its speech, before its
    // split: percent is that of the search.
    EInfoFindingChapters = 3,
    // The search of EInfoFindingChapters has ended (percent 100); the split
    // of the file follows. Not sent when the search was cancelled.
    EInfoChaptersFound = 4,
};

// The outcome of a file as the main window and the command tell the user.
enum ETaskStatus : int {
    ETaskOk = 0,
    ETaskCancelled = 1,
    ETaskReadError = 2,
    ETaskWriteError = 3,
    ETaskOpenError = 4, // for the caller's own checks; no split code maps here
    ETaskCorruptInput = 5,
    ETaskEngineError = 6,
    ETaskUnexpectedError = 7,
    ETaskDecoderError = 8,
    ETaskSilenceDetectionFailed = 9,
};

// Passed by value. Only the members of its type carry information; the
// others are 0 (or null).
struct TProgressInfo {
    int type = EInfoStatus;
    // Position of the file in the run's file list, from 0.
    int fileIndex = 0;
    // EInfoProgress and EInfoStatus: the percent of this file, 0 to 100.
    int percent = 0;
    // EInfoFileWritten: the full path of the track file. It points into the
    // splitter and is valid only during the handler call: a receiver that
    // keeps the name (for a playlist, a later message) copies it.
    const wchar_t* fileName = nullptr;
    // EInfoStatus: the number the next track would get.
    int trackNumber = 0;
    // EInfoStatus: an ETaskStatus.
    int status = ETaskOk;
    // EInfoFileWritten: the track's report (its place, length and cut); like
    // fileName valid only during the handler call.
    const TTrackReport* track = nullptr;
    // EInfoStatus: what failed and why (a path and the system's reason), or
    // null; valid only during the handler call.
    const wchar_t* detail = nullptr;
};

// Maps a splitter code (ESplitCode) to the task status; a code outside the
// known ones becomes ETaskUnexpectedError.
int TaskStatusFromSplitCode(int code);
