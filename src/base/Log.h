#pragma once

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

void LogError(std::wstring_view message);
void LogWarn(std::wstring_view message);
void LogInfo(std::wstring_view message);
// Plain ASCII messages only: each byte becomes the same wide character.
void LogInfo(std::string_view message);
inline void LogDebug(std::wstring_view) {}

template <typename... Args>
void LogError(fmt::wformat_string<Args...> format, Args&&... args)
{
    LogError(std::wstring_view(fmt::format(format, std::forward<Args>(args)...)));
}

template <typename... Args>
void LogWarn(fmt::wformat_string<Args...> format, Args&&... args)
{
    LogWarn(std::wstring_view(fmt::format(format, std::forward<Args>(args)...)));
}

template <typename... Args>
void LogInfo(fmt::wformat_string<Args...> format, Args&&... args)
{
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
