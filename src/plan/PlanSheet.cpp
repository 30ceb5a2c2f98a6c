/*
 * Turns a split plan into CUE sheet text, turns a parsed CUE sheet back into per-source marks, and
 * reads and writes sheet files. FormatPlanCueSheet gives each track a source through SourceOfTime
 * and writes its time from that source's start, in CD frames, via CueTime. MarksOfCueSheet maps
 * each FILE to a source by bare name, or by position as a fallback, then normalizes each source's
 * list.
 */
#include "plan/PlanSheet.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "base/Utf8.h"
#include "engine/SplitRun.h"

namespace {

constexpr std::uint64_t kUnitsPerCueFrame75 = 10'000'000;  // 100 ns units per second; / 75 below
constexpr std::uint64_t kCueFramesPerSecond = 75;
constexpr std::uintmax_t kMaxSheetBytes = 1024 * 1024;

// "mm:ss:ff" of a time in 100 ns units, rounded to the nearest CD frame.
std::string CueTime(std::uint64_t units)
{
    // Rounds half up. For 125,000,000 units (12.5 s), (9,375,000,000 + 5,000,000) / 10,000,000
    // gives 938 frames, so 12 seconds and frame 38: "00:12:38".
    const std::uint64_t frames = (units * kCueFramesPerSecond + kUnitsPerCueFrame75 / 2) / kUnitsPerCueFrame75;
    const std::uint64_t seconds = frames / kCueFramesPerSecond;
    return fmt::format("{:02}:{:02}:{:02}", seconds / 60, seconds % 60, frames % kCueFramesPerSecond);
}

std::string Quoted(const std::wstring& text)
{
    std::wstring clean = text;
    // A quote would end the CUE string early, and a control character such as CR or LF would break
    // the line, so both are replaced.
    for (wchar_t& c : clean) {
        if (c == L'"') {
            c = L'\'';
        } else if (c < 0x20) {
            c = L' ';
        }
    }
    return "\"" + ToUtf8(clean) + "\"";
}

} // namespace

std::size_t SourceOfTime(const std::vector<std::uint64_t>& fileStarts, std::uint64_t time)
{
    std::size_t found = 0;
    // Keeps the last match, and passes over a start equal to the next one, since that source is
    // empty; the final entry is never taken as empty. With {0, 100, 100, 250} and time 100 this
    // returns 2, and a time before every start returns 0.
    for (std::size_t i = 0; i < fileStarts.size(); ++i) {
        const bool empty = i + 1 < fileStarts.size() && fileStarts[i + 1] == fileStarts[i];
        if (fileStarts[i] <= time && !empty) {
            found = i;
        }
    }
    return found;
}

std::string FormatPlanCueSheet(const std::vector<TTrackReport>& tracks, const std::vector<std::wstring>& sources,
                               const std::vector<std::uint64_t>& fileStarts, const std::wstring& album,
                               const std::wstring& artist)
{
    std::string text = "REM COMMENT \"Korvane plan\"\r\n";
    if (!album.empty()) {
        text += "TITLE " + Quoted(album) + "\r\n";
    }
    if (!artist.empty()) {
        text += "PERFORMER " + Quoted(artist) + "\r\n";
    }
    // With a non-empty fileStarts this is no valid index, so the first track writes a FILE line.
    // Later FILE lines appear only where the source changes.
    std::size_t open = fileStarts.size();  // the FILE written last
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const TTrackReport& track = tracks[t];
        const std::size_t source = fileStarts.empty() ? 0 : SourceOfTime(fileStarts, track.start);
        if (source != open && source < sources.size()) {
            text += "FILE " + Quoted(FileNameOfPath(sources[source])) + " MP3\r\n";
            open = source;
        }
        const std::uint64_t fileStart = source < fileStarts.size() ? fileStarts[source] : 0;
        text += fmt::format("  TRACK {:02} AUDIO\r\n", t + 1);
        text += "    TITLE " + Quoted(track.title) + "\r\n";
        text += "    INDEX 01 " + CueTime(track.start - fileStart) + "\r\n";
    }
    return text;
}

TPlanMarks MarksOfCueSheet(const TCueSheet& sheet, const std::vector<std::wstring>& sources)
{
    TPlanMarks result;
    result.marks.resize(sources.size());
    // By bare name, when every file of the sheet names exactly one source.
    std::vector<std::size_t> target(sheet.files.size(), sources.size());
    std::size_t unmatched = sheet.files.size();  // the first file no source names
    for (std::size_t f = 0; f < sheet.files.size(); ++f) {
        std::size_t matches = 0;
        for (std::size_t s = 0; s < sources.size(); ++s) {
            if (FileNameOfPath(sources[s]) == FileNameOfPath(sheet.files[f].name)) {
                target[f] = s;
                ++matches;
            }
        }
        // A sheet file that no source names, or that several same-named sources match, counts as
        // unmatched.
        if (matches != 1 && unmatched == sheet.files.size()) {
            unmatched = f;
        }
    }
    // One unmatched file drops name matching for the whole sheet. The files then go by order when
    // the counts agree, and otherwise the result is an error naming that file.
    if (unmatched < sheet.files.size()) {
        if (sheet.files.size() != sources.size()) {
            result.error = sheet.files[unmatched].name;
            result.marks.assign(sources.size(), {});
            return result;
        }
        for (std::size_t f = 0; f < sheet.files.size(); ++f) {
            target[f] = f;
        }
    }
    for (std::size_t f = 0; f < sheet.files.size(); ++f) {
        auto& marks = result.marks[target[f]];
        // Files that resolve to the same source append to one list, and NormalizeChapters then
        // records its changes in problems.
        marks.insert(marks.end(), sheet.files[f].chapters.begin(), sheet.files[f].chapters.end());
    }
    for (auto& marks : result.marks) {
        NormalizeChapters(marks, result.problems);
    }
    return result;
}

bool ReadCueSheetFile(const std::wstring& path, TCueSheet& sheet, std::wstring& error)
{
    namespace fs = std::filesystem;
    const fs::path file = PathFromWide(path);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        // The error code is set only when the status query fails. An existing non-regular path,
        // such as a directory, gets the plain reason.
        error = ec ? FromUtf8(ec.message()) : L"not a regular file";
        return false;
    }
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > kMaxSheetBytes) {
        error = ec ? FromUtf8(ec.message()) : L"larger than 1 MB";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A short read also leaves the stream failed. errno may then be zero, in which case EIO is
    // reported.
    if (!in) {
        error = FromUtf8(std::strerror(errno != 0 ? errno : EIO));
        return false;
    }
    sheet = ParseCueSheet(text);
    return true;
}

bool WriteTextFile(const std::wstring& path, const std::string& text, std::wstring& error)
{
    errno = 0;
    std::ofstream out(PathFromWide(path), std::ios::binary | std::ios::trunc);
    if (out) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // close flushes the buffer and sets failbit if that fails, so the check below also catches
        // a write that fails only on flush.
        out.close();
    }
    if (!out) {
        error = FromUtf8(std::strerror(errno != 0 ? errno : EIO));
        return false;
    }
    return true;
}
