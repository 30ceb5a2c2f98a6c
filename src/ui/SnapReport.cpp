/*
 * Turns the list of snapped chapter marks into a report for the user. It writes a summary line
 * counting the moved marks against all marks, then one line per moved mark. Seconds formats the
 * millisecond shift and the pause length through the language's decimal formatting.
 */
#include "ui/SnapReport.h"

#include <cstdint>
#include <cstdlib>

#include "engine/TrackReport.h"
#include "localization/LocalStrings.h"

namespace {

constexpr int kTextMarkMoved = 546;     // "\"%s\" moved from %s to %s (%s s), into a pause of %s s."
constexpr int kTextMarksMoved = 547;    // "Chapter marks moved into pauses: %d of %d."
// FormatTrackTime takes 10,000 units per millisecond, so a mark at 1,500 ms is passed as
// 15,000,000.
constexpr std::uint64_t kUnitsPerMs = 10'000;

// Gives one decimal place. With signedValue only a positive value gets a "+", so a shift of 1,500
// ms reads "+1.5", and zero gets no sign.
std::wstring Seconds(const loc::CLocalStrings& text, std::int64_t ms, bool signedValue)
{
    const std::wstring value = loc::FormatDecimal(text, static_cast<double>(ms) / 1000.0, 1);
    return signedValue && ms > 0 ? L"+" + value : value;
}

} // namespace

std::wstring DescribeSnappedMarks(const loc::CLocalStrings& text, const std::vector<TSnappedMark>& marks)
{
    // No marks means snapping was not applied, so there is no report at all, not even "0 of 0".
    if (marks.empty()) {
        return {};
    }
    std::size_t moved = 0;
    std::wstring lines;
    for (const TSnappedMark& mark : marks) {
        if (!mark.moved) {
            continue;
        }
        ++moved;
        // Both times are widened to signed 64 bits before subtracting, so a mark moved earlier
        // gives a negative shift: from 65,000 to 62,000 ms is -3,000.
        const std::int64_t shift = static_cast<std::int64_t>(mark.toMs) - static_cast<std::int64_t>(mark.fromMs);
        lines += L"\n" + loc::FormatText(text.Get(kTextMarkMoved), mark.title,
                                         FormatTrackTime(std::uint64_t{mark.fromMs} * kUnitsPerMs),
                                         FormatTrackTime(std::uint64_t{mark.toMs} * kUnitsPerMs),
                                         Seconds(text, shift, true), Seconds(text, mark.pauseMs, false));
    }
    // The summary comes first and each detail line begins with its own newline, so a report with
    // no moved mark is the bare summary, e.g. "0 of 3".
    return loc::FormatText(text.Get(kTextMarksMoved), moved, marks.size()) + lines;
}
