#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Wide texts are UTF-32 on this platform; ID3v2 frames and the file-name
// order work on UTF-16 code units. Characters above U+FFFF become surrogate
// pairs; an escaped byte of a path reads as Latin-1 (see base/Utf8.h), and
// other values that are no Unicode scalar (lone surrogates, beyond U+10FFFF)
// become U+FFFD rather than ill-formed UTF-16.
std::u16string ToUtf16(std::wstring_view text);

// The number of UTF-16 code units ToUtf16 makes of the text.
std::size_t Utf16Length(std::wstring_view text);
