#include "engine/ErrorReportWriter.h"

#include <cstdint>
#include <fstream>
#include <string_view>

#include "base/Log.h"
#include "engine/Utf16.h"

namespace {

void AppendUtf16Le(std::string& out, std::u16string_view text)
{
    for (char16_t unit : text) {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
}

// The whole report in memory: the buffer holds at most 201 lines, so this
// stays small, and one write makes one failure to check.
std::string EncodeErrorReport(const std::vector<std::wstring>& lines)
{
    std::string bytes("\xFF\xFE", 2);
    for (const std::wstring& line : lines) {
        if (line.size() <= 1) {
            continue;
        }
        // Every log line ends with its line feed, which CR LF replaces. Only
        // a line feed is dropped, so a line handed in without one loses
        // nothing.
        std::wstring_view text(line);
        if (text.back() == L'\n') {
            text.remove_suffix(1);
        }
        AppendUtf16Le(bytes, ToUtf16(text));
        bytes.append("\x0D\x00\x0A\x00", 4);
    }
    return bytes;
}

} // namespace

std::wstring ProposeErrorReportName(const std::tm& localTime)
{
    char name[64] = {};
    const std::size_t length = std::strftime(name, sizeof name, "Korvane_%y%m%d%H%M%S.log", &localTime);
    // ASCII only: digits and the fixed text.
    return std::wstring(name, name + length);
}

bool WriteErrorReport(const std::filesystem::path& path, const std::vector<std::wstring>& lines)
{
    // Binary: no newline translation. No lock is taken, so other programs may
    // read or write the file at the same time.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
        LogDebug(L"Error opening log file for writing");
        return false;
    }
    const std::string bytes = EncodeErrorReport(lines);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes reach the file at close: a full disk shows here.
    out.close();
    if (out.fail()) {
        LogDebug(L"Error writing log file");
        return false;
    }
    return true;
}

bool SaveLogAsErrorReport(const std::filesystem::path& path)
{
    if (!WriteErrorReport(path, GetLogLines())) {
        return false;
    }
    ClearLog();
    return true;
}
