#include "engine/Utf16.h"

#include "base/Utf8.h"

std::size_t Utf16Length(std::wstring_view text)
{
    std::size_t length = 0;
    for (wchar_t w : text) {
        length += DisplayCharacter(static_cast<char32_t>(w)) >= 0x10000 ? 2 : 1;
    }
    return length;
}

std::u16string ToUtf16(std::wstring_view text)
{
    // Sized once and filled through a pointer: tag texts may be long.
    std::u16string out(Utf16Length(text), u'\0');
    char16_t* at = out.data();
    for (wchar_t w : text) {
        // An escaped byte of a path reads as Latin-1: a tag holds text.
        char32_t c = DisplayCharacter(static_cast<char32_t>(w));
        if (c < 0x10000) {
            *at++ = static_cast<char16_t>(c);
        } else {
            c -= 0x10000;
            *at++ = static_cast<char16_t>(0xD800 + (c >> 10));
            *at++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
    }
    return out;
}
