#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "mp3/MpegAudioHeader.h"

// What the stream parser finds in one MP3 file, item by item.
struct TScanResult {
    std::uintmax_t fileSize = 0;
    std::uint64_t frames = 0;            // audio frames (the VBR information frame not counted)
    std::uint64_t audioBytes = 0;        // bytes of those frames
    std::int64_t duration = 0;           // sum of the frames' durations, 100 ns units
    std::uint32_t firstWord = 0;         // header word of the first audio frame
    TMpegAudioHeader first;              // and its decoded header
    std::uint32_t minBitrate = 0;        // kbit/s over all audio frames
    std::uint32_t maxBitrate = 0;
    std::string vbrInfo;                 // "Xing", "Info", "VBRI" or empty
    std::int64_t vbrInfoFrames = -1;     // frame count the information frame gives, -1 if none
    std::uint32_t id3v2Tags = 0;
    std::uint64_t id3v2Bytes = 0;
    std::uint32_t id3v1Tags = 0;
    std::uint64_t skippedBytes = 0;      // bytes of the file in no item: garbage, a cut-off frame
    std::uint32_t lostSync = 0;          // frame headers rejected because no frame or tag followed
    bool readError = false;              // the file could not be read to its end
};

enum EScanResult {
    EScanOk = 0,
    EScanCannotOpen = 1,   // missing, a directory, no permission
    EScanReadError = 2,    // opened, but reading failed on the way
    EScanNoFrames = 3,     // read to the end without one MPEG audio frame
};

// Reads the whole file through the stream parser. On EScanCannotOpen `error`
// says why (the system's wording); otherwise `result` is filled.
int ScanMp3File(const std::filesystem::path& path, TScanResult& result, std::string& error);

// The report of one file: its name, then one aligned "label: value" line per
// finding.
void WriteScanReport(std::ostream& out, const std::string& name, const TScanResult& result);

// The --scan command: one report per file, a blank line between them, a
// total when there are several; problems go to `err`. Returns the process
// exit status: 0, or 1 when a file could not be opened or read or holds no
// MPEG audio frame.
int RunScan(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

// "0:01:23.456" from 100 ns units (milliseconds truncated).
std::string FormatDuration(std::int64_t duration);
