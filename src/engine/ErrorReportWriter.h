#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

// The error report: the in-memory log (app/Log.h) saved as a file the user
// can pass on. These are the parts without a window: the file's bytes, the
// proposed name and saving the log buffer; ui/ErrorReport.h asks the user
// and shows the save dialog.
//
// File format: UTF-16 little-endian with the byte order mark FF FE, then one
// line per log line, each without the line feed that ends it and followed by
// CR LF (0D 00 0A 00). Lines of at most one character (a bare line feed) are
// left out. Characters above U+FFFF become surrogate pairs; values that are
// no Unicode character become U+FFFD. A line feed inside a message stays as
// it was logged.

// The name proposed in the save dialog for a report made at localTime:
// "Korvane_%y%m%d%H%M%S.log", e.g. Korvane_240305140709.log for 5 March 2024,
// 14:07:09.
std::wstring ProposeErrorReportName(const std::tm& localTime);

// Creates or truncates the file at path and writes the lines in the report
// format. True only when the file was opened, every byte written and the
// file closed without an error; a file that could not be written completely
// may remain, shortened.
bool WriteErrorReport(const std::filesystem::path& path, const std::vector<std::wstring>& lines);

// Writes the log buffer as a report to path and empties the buffer, but only
// when the report was written and closed successfully: after a failure the
// lines stay for another attempt. Call it when no split run is active (GUI
// thread, after the run's worker has finished): a line logged between the
// reading and the clearing of the buffer would be lost.
bool SaveLogAsErrorReport(const std::filesystem::path& path);
