#pragma once

#include <string>
#include <string_view>
#include <vector>

// The natural order of file names, used wherever several chosen or dropped
// files are added at once: runs of digits compare by value ("Track 9.mp3"
// before "Track 10.mp3", "Disc 007" equal to "Disc 7"), a number sorts before
// text, other text compares by UTF-16 code unit (no case folding, no locale:
// "B" before "a"). A common suffix that starts with a non-digit (".mp3") is
// ignored first, so "Chapter.mp3" sorts before "1 Chapter.mp3". Only '0' to
// '9' are digits: other scripts' digits would need their own value mapping,
// and comparing them as text keeps the order predictable.
//
// Returns -1 if first sorts before second, +1 if second sorts before first,
// 0 if neither.
int NumericalStringCompare(std::wstring_view first, std::wstring_view second);

// Because the ignored suffix depends on the pair, the order is not always
// transitive ("b" < "ab" < "ac" < "b"), and std::sort's behaviour is undefined
// for such a comparison (its unguarded inner loops rely on transitivity).
// Sort with this instead: a stable merge sort that stays within the range
// whatever the comparisons say, and keeps names that compare equal in the
// order given.
void SortNumerically(std::vector<std::wstring>& names);
