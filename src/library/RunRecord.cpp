/*
 * Turns a split run into a record that can be compared, and keeps it as a line-based text file in
 * the book's destination folder. MakeRunRecord captures the settings as "key=value" strings and
 * each source as "size mtime name". IsSameRun compares only those two lists, so the tracks,
 * playlist and length a caller adds later never make two runs differ. WriteRunRecord and
 * ReadRunRecord escape and unescape each value so every fact stays on one line. RemoveRecordedRun
 * deletes the record before the files it lists.
 */
#include "library/RunRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "base/Utf8.h"
#include "engine/SplitRun.h"

namespace fs = std::filesystem;

namespace {

// ReadRunRecord rejects any file whose first line differs, so changing this text makes it return
// false for every record written before.
constexpr const char* kFirstLine = "korvane-run 1";

// The backslash is escaped too, so Unescape can tell an escaped 'n' from a literal one: a, line
// break, b becomes the four characters a, \, n, b, while a literal a, \, n, b becomes a, \, \, n,
// b.
std::string Escape(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// A backslash takes the next character, turning 'n' and 'r' back into line breaks and anything
// else (such as a second backslash) into itself; a backslash ending the text is kept as it stands.
std::string Unescape(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            plain += text[i] == 'n' ? '\n' : text[i] == 'r' ? '\r' : text[i];
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// As a non-template, this overload is chosen over the template below for std::wstring values, so
// text settings are written as UTF-8.
std::string Setting(const char* key, const std::wstring& value)
{
    return fmt::format("{}={}", key, ToUtf8(value));
}

// fmt formats the value with its defaults (a bool as "true" or "false"), so the record text
// depends on each field's type.
template <typename T>
std::string Setting(const char* key, T value)
{
    return fmt::format("{}={}", key, value);
}

// The file system's bytes of a path's last name.
std::string NativeName(const std::wstring& path)
{
    return PathFromWide(path).filename().string();
}

fs::path InFolder(const std::wstring& folder, const std::string& name)
{
    return PathFromWide(folder) / fs::path(name);
}

}  // namespace

TRunRecord MakeRunRecord(const TSplitRunSettings& s)
{
    TRunRecord record;
    const TId3TagOptions& t = s.tagOptions;
    // IsSameRun compares these strings element by element, so reordering, renaming or adding an
    // entry makes every earlier record differ from a new one.
    record.settings = {
        Setting("prefix", s.trackPrefix),
        Setting("track-length", s.trackLengthSeconds),
        Setting("noise", s.noiseLevelIndex),
        Setting("min-silence", s.minimumSilenceMs),
        Setting("split-position", s.splitPosition),
        Setting("merge", s.mergeBeforeSplit),
        Setting("insert-silence", s.insertSilence),
        Setting("playlist", s.createPlaylist),
        Setting("playlist-name", s.playlistName),
        Setting("chapters", s.splitAtChapters),
        Setting("split-long-chapters", s.splitLongChapters),
        Setting("tags", t.createTags),
        Setting("tag-version", t.version),
        Setting("digits", t.trackNumberDigits),
        Setting("title", t.title),
        Setting("album", t.album),
        Setting("artist", t.artist),
        Setting("genre", t.genre),
        Setting("comment", t.comment),
        Setting("number-position", t.trackNumberPosition),
        Setting("cover", t.copyCover),
        Setting("track-total", t.numberOfTotal),
        Setting("best-pause-within", s.bestPauseWindowSeconds),
        Setting("find-chapters", s.findChapters),
        Setting("recognize-headings", s.recognizeHeadings),
        Setting("gain", s.gainDb),
        Setting("even-loudness", s.evenLoudness),
        Setting("replaygain", s.replayGain),
    };
    // Recorded only when set, so that the records of runs without it stay
    // the same.
    if (s.findChaptersWithoutMarks) {
        record.settings.push_back(Setting("find-chapters-without-marks", s.findChaptersWithoutMarks));
    }
    for (const std::wstring& source : s.sourcePaths) {
        // Size and time of last change in ns since 1970, as stat() has them.
        struct stat info {};
        // stat follows symbolic links, so a linked source is recorded by its target's size and
        // time; a failure records -1 for both rather than dropping the source.
        const bool known = ::stat(PathFromWide(source).c_str(), &info) == 0;
        const long long bytes = known ? static_cast<long long>(info.st_size) : -1;
        // E.g. 1733900000 s and 5 ns give 1733900000000000005.
        const long long time =
            known ? static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec : -1;
        // Only the last name is kept, so the same file reached through another folder path still
        // matches.
        record.sources.push_back(fmt::format("{} {} {}", bytes, time, NativeName(source)));
    }
    return record;
}

bool IsSameRun(const TRunRecord& first, const TRunRecord& second)
{
    // A record read from disk is compared with one from MakeRunRecord, which has no tracks,
    // playlist or length, so those are left out.
    return first.settings == second.settings && first.sources == second.sources;
}

bool ReadRunRecord(const std::wstring& folder, TRunRecord& record)
{
    std::ifstream in(InFolder(folder, kRunRecordName), std::ios::binary);
    std::string line;
    // A missing or foreign file is rejected before record is touched; past this point record is
    // overwritten even if the file turns out incomplete.
    if (!in || !std::getline(in, line) || line != kFirstLine) {
        return false;
    }
    record = TRunRecord{};
    bool complete = false;
    // The key runs up to the first space and the rest is the value; unknown keys are skipped and a
    // later "playlist" line replaces an earlier one.
    while (std::getline(in, line)) {
        const std::size_t blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        if (key == "setting") {
            record.settings.push_back(Unescape(value));
        } else if (key == "source") {
            record.sources.push_back(Unescape(value));
        } else if (key == "track") {
            record.tracks.push_back(Unescape(value));
        } else if (key == "playlist") {
            record.playlist = Unescape(value);
        } else if (key == "length") {
            record.length = std::strtoull(value.c_str(), nullptr, 10);
        } else if (key == "end") {
            // A file cut short while it was being written has no "end" line and is refused; lines
            // after "end" are still read.
            complete = true;
        }
    }
    return complete;
}

std::string WriteRunRecord(const std::wstring& folder, const TRunRecord& record)
{
    std::string text = std::string(kFirstLine) + "\n";
    for (const std::string& setting : record.settings) {
        text += "setting " + Escape(setting) + "\n";
    }
    for (const std::string& source : record.sources) {
        text += "source " + Escape(source) + "\n";
    }
    for (const std::string& track : record.tracks) {
        text += "track " + Escape(track) + "\n";
    }
    if (!record.playlist.empty()) {
        text += "playlist " + Escape(record.playlist) + "\n";
    }
    text += fmt::format("length {}\nend\n", record.length);

    // The temporary name starts with '.', like the record's, so FindLibraryBooks skips it.
    const fs::path temporary = InFolder(folder, std::string(kRunRecordName) + ".part");
    // O_NOFOLLOW makes open fail on a symbolic link, and O_TRUNC discards a leftover from an
    // interrupted earlier write.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        return std::generic_category().message(errno);
    }
    int error = 0;
    // write may store fewer bytes than asked or be interrupted; the loop retries on EINTR and
    // resumes after the bytes already written.
    for (std::size_t done = 0; done < text.size() && error == 0;) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno != EINTR) {
            error = errno;
        } else if (n > 0) {
            done += static_cast<std::size_t>(n);
        }
    }
    // Flushing before the rename keeps the final name from pointing at contents not yet on disk.
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    // rename replaces an existing record in one step, so a reader sees the old record or the new
    // one.
    if (error == 0 && ::rename(temporary.c_str(), InFolder(folder, kRunRecordName).c_str()) != 0) {
        error = errno;
    }
    // Any failure removes the temporary file and returns the message of the first error.
    if (error != 0) {
        ::unlink(temporary.c_str());
        return std::generic_category().message(error);
    }
    return "";
}

bool RemoveRecordedRun(const std::wstring& folder, const TRunRecord& record)
{
    bool removed = true;
    std::error_code ec;
    // The record first: a run stopped half-way through the removal leaves
    // files no record vouches for, never a record of missing files.
    fs::remove(InFolder(folder, kRunRecordName), ec);
    // With an error_code, fs::remove treats a missing file as success and clears ec, so only real
    // failures make the result false.
    removed = removed && !ec;
    std::vector<std::string> names = record.tracks;
    if (!record.playlist.empty()) {
        names.push_back(record.playlist);
    }
    for (const std::string& name : names) {
        // Only plain names: a record is read from disk and must not reach
        // outside its folder.
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
            continue;
        }
        fs::remove(InFolder(folder, name), ec);
        removed = removed && !ec;
    }
    return removed;
}
