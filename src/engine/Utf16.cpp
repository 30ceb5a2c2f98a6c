#include "engine/Utf16.h"

namespace {

bool IsScalar(char32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

} // namespace

std::size_t Utf16Length(std::wstring_view text)
{
    std::size_t length = 0;
    for (wchar_t w : text) {
        const auto c = static_cast<char32_t>(w);
        length += IsScalar(c) && c >= 0x10000 ? 2 : 1;
    }
    return length;
}

std::u16string ToUtf16(std::wstring_view text)
{
    // Sized once and filled through a pointer: tag texts may be long.
    std::u16string out(Utf16Length(text), u'\0');
    char16_t* at = out.data();
    for (wchar_t w : text) {
        auto c = static_cast<char32_t>(w);
        if (!IsScalar(c)) {
            c = 0xFFFD;
        }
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
