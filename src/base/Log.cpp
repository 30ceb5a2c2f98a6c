/*
 * Every logging entry point funnels into Append, which under one mutex echoes the UTF-8 form to
 * standard error and keeps the wide form in a bounded deque. GetLogLines, ClearLog and SetLogEcho
 * take the same mutex, so a copy never sees a half-done append or trim. The enabled flag is an
 * atomic read without the lock, checked before any string is built, so a disabled log costs one
 * load per call.
 */
#include "base/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

#include "base/Utf8.h"

namespace {

// After an append, more than kMaxLines lines drop the oldest kTrimLines at
// once, so the buffer holds 101..200 lines once it has filled up and the
// removal cost is paid once per 100 lines.
constexpr std::size_t kMaxLines = 200;
constexpr std::size_t kTrimLines = 100;

struct TLogState {
    std::mutex mutex;
    std::deque<std::wstring> lines;
    bool echo = true;
};

// A function-local static is built on first use, and C++ makes that thread-safe, so the state
// exists before the first log call whatever the order of static initialisation.
TLogState& State()
{
    static TLogState state;
    return state;
}

void Append(std::wstring line, std::string_view narrowEcho)
{
    TLogState& state = State();
    std::lock_guard lock(state.mutex);
    // Writing the echo inside the lock keeps lines from two threads whole on standard error and in
    // the same order as in the buffer.
    if (state.echo) {
        std::fwrite(narrowEcho.data(), 1, narrowEcho.size(), stderr);
    }
    state.lines.push_back(std::move(line));
    if (state.lines.size() > kMaxLines) {
        state.lines.erase(state.lines.begin(), state.lines.begin() + kTrimLines);
    }
}

void AppendWide(std::wstring_view level, std::wstring_view message)
{
    if (!log_detail::enabled.load(std::memory_order_relaxed)) {
        return;
    }
    std::wstring line;
    line.reserve(level.size() + message.size() + 3);
    line.append(level).append(L": ").append(message).append(L"\n");
    // ToUtf8 turns escaped path bytes into Latin-1 or U+FFFD, so the echo carries no lone
    // surrogate.
    const std::string narrow = ToUtf8(line);
    Append(std::move(line), narrow);
}

} // namespace

void LogError(std::wstring_view message) { AppendWide(L"ERROR", message); }
void LogWarn(std::wstring_view message) { AppendWide(L"WARN", message); }
void LogInfo(std::wstring_view message) { AppendWide(L"INFO", message); }

void LogInfo(std::string_view message)
{
    if (!log_detail::enabled.load(std::memory_order_relaxed)) {
        return;
    }
    std::string narrow;
    narrow.reserve(message.size() + 7);
    narrow.append("INFO: ").append(message).append("\n");
    // Widened byte by byte: the narrow overload carries ASCII only.
    std::wstring wide(narrow.begin(), narrow.end());
    Append(std::move(wide), narrow);
}

std::vector<std::wstring> GetLogLines()
{
    TLogState& state = State();
    std::lock_guard lock(state.mutex);
    return {state.lines.begin(), state.lines.end()};
}

void ClearLog()
{
    TLogState& state = State();
    std::lock_guard lock(state.mutex);
    state.lines.clear();
}

void SetLogEcho(bool echo)
{
    TLogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = echo;
}

void SetLogEnabled(bool enabled)
{
    log_detail::enabled.store(enabled, std::memory_order_relaxed);
}
