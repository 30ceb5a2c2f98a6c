/*
 * Turns CUE sheet text into a TCueSheet: the whole text is judged once as UTF-8 or ISO-8859-1,
 * then read line by line, each line split into words whose first is a command matched without
 * regard to case. A TRACK stays open until the next TRACK, FILE or the end, when closeTrack turns
 * it into a chapter of the last file or into a problem line. The first file's marks are copied to
 * `chapters` at the end.
 */
#include "metadata/CueSheet.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "base/Utf8.h"

namespace {

// CD frames per second in a CUE time (Red Book sectors).
constexpr std::uint32_t kCueFramesPerSecond = 75;
// The largest start that fits the 32-bit milliseconds of a chapter.
constexpr std::uint64_t kMaxStartMs = 0xFFFFFFFFull;

bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t follow = 0;
        if (c < 0x80) {
            follow = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
        } else {
            return false;
        }
        // For an ASCII byte this only restates i < size; for a lead byte it rejects text that ends
        // before all of its continuation bytes.
        if (i + follow >= text.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= follow; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += follow + 1;
    }
    return true;
}

std::wstring Decode(std::string_view text, bool utf8)
{
    if (utf8) {
        return FromUtf8(text);
    }
    std::wstring wide;
    wide.reserve(text.size());
    for (const char c : text) {
        // When the text is not UTF-8, each byte becomes the code point of the same value, which is
        // ISO-8859-1.
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    }
    return wide;
}

// The words of a line: blank-separated, a double-quoted word may hold blanks.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        if (i >= line.size()) {
            break;
        }
        // A quoted word runs to the next quote, or to the end of the line when none follows: `FILE
        // "a b.mp3" MP3` gives FILE, a b.mp3 and MP3, and "" gives an empty word.
        if (line[i] == '"') {
            const std::size_t end = line.find('"', i + 1);
            const std::size_t stop = end == std::string_view::npos ? line.size() : end;
            words.push_back(line.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::optional<std::uint32_t> Number(std::string_view text)
{
    std::uint32_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: an empty word, a sign, blanks or a value beyond 32 bits give
    // nothing, and "01" gives 1.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "mm:ss:ff" in milliseconds; nothing for a malformed or too large time.
std::optional<std::uint32_t> CueTime(std::string_view text)
{
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    const auto minutes = Number(text.substr(0, first));
    const auto seconds = Number(text.substr(first + 1, second - first - 1));
    const auto frames = Number(text.substr(second + 1));
    if (!minutes || !seconds || !frames || *seconds >= 60 || *frames >= kCueFramesPerSecond) {
        return std::nullopt;
    }
    // Frames are 1/75 s, rounded down to whole milliseconds: 01:02:37 gives 62,000 + 37,000 / 75 =
    // 62,493 ms. The 64-bit sum cannot overflow even for the largest minute count.
    const std::uint64_t ms = (static_cast<std::uint64_t>(*minutes) * 60 + *seconds) * 1000 +
                             static_cast<std::uint64_t>(*frames) * 1000 / kCueFramesPerSecond;
    if (ms > kMaxStartMs) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(ms);
}

bool Is(std::string_view word, std::string_view command)
{
    if (word.size() != command.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        // Only the word is upper-cased, so `command` must be given in capitals; "index" matches
        // INDEX.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c != command[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

TCueSheet ParseCueSheet(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    // One choice for the whole text: a single invalid byte anywhere makes every title and name
    // ISO-8859-1.
    const bool utf8 = IsValidUtf8(text);
    TCueSheet sheet;

    // The track being read: its line, title and INDEX 01 time.
    struct TOpenTrack {
        std::size_t line = 0;
        std::wstring title;
        std::optional<std::uint32_t> start;
        bool badTime = false;
    };
    std::optional<TOpenTrack> track;
    auto closeTrack = [&] {
        if (!track) {
            return;
        }
        if (track->start) {
            if (sheet.files.empty()) {
                sheet.files.emplace_back();
            }
            sheet.files.back().chapters.push_back(TChapter{*track->start, track->title, EMarkFromCueSheet});
        } else if (track->badTime) {
            sheet.problems.push_back(
                fmt::format(L"CUE sheet line {}: track \"{}\" has no valid INDEX 01 time (mm:ss:ff); left out",
                            track->line, track->title));
        } else {
            sheet.problems.push_back(
                fmt::format(L"CUE sheet line {}: track \"{}\" has no INDEX 01; left out", track->line, track->title));
        }
        track.reset();
    };

    int files = 0;
    std::size_t lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) {
            continue;
        }
        const std::string_view command = words[0];
        if (Is(command, "FILE")) {
            closeTrack();
            ++files;
            // Reported once, at the second FILE line; the third and later files are still parsed
            // into `files`.
            if (files == 2) {
                sheet.problems.push_back(fmt::format(
                    L"CUE sheet line {}: a second FILE; only the tracks of the first one are used", lineNumber));
            }
            // A file named before any track takes the tracks read so far
            // (none); the FILE line's name is its first word.
            if (sheet.files.empty() || !sheet.files.back().chapters.empty() || !sheet.files.back().name.empty()) {
                // Otherwise the last entry is unnamed and has no marks, and the name below goes to
                // it.
                sheet.files.emplace_back();
            }
            sheet.files.back().name = words.size() >= 2 ? Decode(words[1], utf8) : std::wstring();
        } else if (Is(command, "TRACK")) {
            closeTrack();
            // Opening a track first closes the one before; a TITLE from here on goes to this
            // track, while one with no track open, also right after a FILE line, sets the sheet's
            // title.
            track = TOpenTrack{lineNumber, {}, std::nullopt, false};
        } else if (Is(command, "TITLE") && words.size() >= 2) {
            (track ? track->title : sheet.title) = Decode(words[1], utf8);
        } else if (Is(command, "PERFORMER") && words.size() >= 2 && !track) {
            // Reached only for a PERFORMER with no track open; a track's own PERFORMER is ignored.
            sheet.performer = Decode(words[1], utf8);
        } else if (Is(command, "INDEX") && track && words.size() >= 3 && Number(words[1]) == 1u) {
            // Only index number 1 counts ("01" parses to 1); a later INDEX 01 in the same track
            // replaces the earlier time, and a malformed one clears it.
            track->start = CueTime(words[2]);
            track->badTime = !track->start;
        }
    }
    closeTrack();
    if (!sheet.files.empty()) {
        // Times count from the first file's start; the other files' marks stay only in `files`.
        sheet.chapters = sheet.files.front().chapters;
    }
    return sheet;
}
