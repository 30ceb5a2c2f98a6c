#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/xchar.h>

// The program's log: four levels, ERROR/WARN/INFO lines go to standard error
// (the debugger-output channel) and to a bounded in-memory buffer that the
// error report saves; DEBUG lines are discarded. Safe to call from the GUI
// thread and the split worker at the same time.
//
// Messages are complete when passed in; use the formatting overloads
// (fmt syntax) to fill them: LogInfo(L"Decoded {} frames", n).

namespace log_detail {
// Whether lines are logged at all; see SetLogEnabled.
inline std::atomic<bool> enabled{true};
}  // namespace log_detail

void LogError(std::wstring_view message);
void LogWarn(std::wstring_view message);
void LogInfo(std::wstring_view message);
// Plain ASCII messages only: each byte becomes the same wide character.
void LogInfo(std::string_view message);
inline void LogDebug(std::wstring_view) {}

template <typename... Args>
void LogError(fmt::wformat_string<Args...> format, Args&&... args)
{
    if (!log_detail::enabled.load(std::memory_order_relaxed)) {
        return;
    }
    LogError(std::wstring_view(fmt::format(format, std::forward<Args>(args)...)));
}

template <typename... Args>
void LogWarn(fmt::wformat_string<Args...> format, Args&&... args)
{
    if (!log_detail::enabled.load(std::memory_order_relaxed)) {
        return;
    }
    LogWarn(std::wstring_view(fmt::format(format, std::forward<Args>(args)...)));
}

template <typename... Args>
void LogInfo(fmt::wformat_string<Args...> format, Args&&... args)
{
    if (!log_detail::enabled.load(std::memory_order_relaxed)) {
        return;
    }
    LogInfo(std::wstring_view(fmt::format(format, std::forward<Args>(args)...)));
}

// Debug lines are discarded, so they are not even formatted.
template <typename... Args>
void LogDebug(fmt::wformat_string<Args...>, Args&&...)
{
}

// The buffered lines, oldest first, each ending with "\n" as it was logged.
std::vector<std::wstring> GetLogLines();
// Empties the buffer (after a saved error report).
void ClearLog();

// Whether lines are echoed to standard error (on by default). The headless
// command switches the echo off unless asked to be verbose; tests switch it
// off to keep their output readable. The buffer is filled either way.
void SetLogEcho(bool echo);

// Whether lines are logged at all (on by default). Off, every Log call
// returns before its message is formatted, and nothing is echoed or buffered.
// For the fuzz targets only: a damaged stream logs a line or two per byte,
// which would cost far more than the parse they exercise.
void SetLogEnabled(bool enabled);
