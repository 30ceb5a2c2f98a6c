#pragma once

class wxWindow;

namespace loc {
class CLocalStrings;
}

// Offers to save the in-memory log as an error report; the main frame calls
// it on the GUI thread as the last step of a split run that ended with an
// error, once the run's worker has finished.
//
// Logs "Creating error report for <program> <version>", asks "Would you like
// to save the log file?" (Yes/No), then shows the save dialog with the
// proposed name "Korvane_%y%m%d%H%M%S.log" from the local time, and writes
// the log buffer there (engine/ErrorReportWriter.h). The buffer is emptied
// only by a report that was saved completely; No, Cancel or a file that
// cannot be written leave it for a later report. The report shows no error
// of its own. parent: the main frame, parent of both dialogs.
void CreateErrorReport(wxWindow* parent, const loc::CLocalStrings& strings);
