#pragma once

#include <string>
#include <vector>

#include "plan/MarkSnapper.h"

namespace loc {
class CLocalStrings;
}

// What snapping did to the chapter marks, for the user: "Chapter marks moved
// into pauses: 2 of 3." and a line per moved mark with its times before and
// after, the shift and the pause's length in seconds. Empty when no mark was
// looked at.
std::wstring DescribeSnappedMarks(const loc::CLocalStrings& text, const std::vector<TSnappedMark>& marks);
