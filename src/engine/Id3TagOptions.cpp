/*
 * Formats track numbers and titles for file names and tags.
 */
#include "engine/Id3TagOptions.h"

#include <algorithm>

#include <fmt/xchar.h>

std::wstring FormatTrackNumber(unsigned number, int digits)
{
    // The nested width {:0{}} zero-pads: 7 with 3 digits gives 007.
    return fmt::format(L"{:0{}}", number, std::max(digits, 1));
}

std::wstring ComposeTrackTitle(std::wstring_view title, std::wstring_view numberText,
                               int trackNumberPosition)
{
    if (title.empty()) {
        return std::wstring(numberText);
    }
    if (trackNumberPosition == 0) {
        return fmt::format(L"{} {}", numberText, title);
    }
    return fmt::format(L"{} {}", title, numberText);
}
