/*
 * Converts between wide strings and UTF-8 with two decoders that share DecodeOne and differ only
 * in what an undecodable byte becomes: FromUtf8 puts U+FFFD, while WideFromNative puts U+DC00 plus
 * the byte, so PathFromWide can write that byte back unchanged. Every encoder goes through
 * PutUtf8, which first passes the code point through DisplayCharacter. Thus ToUtf8 shows an
 * escaped 0xE9 as "é" (C3 A9), while PathFromWide restores the single byte 0xE9 because it handles
 * escapes before PutUtf8 sees them.
 */
#include "base/Utf8.h"

#include <utility>

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kEscapeBase = 0xDC00;

bool IsEscapedByte(char32_t c)
{
    // Only U+DC80..U+DCFF count: U+DC00..U+DC7F would stand for ASCII bytes, which always decode
    // as themselves and so are never escaped.
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
}

// The code point of a valid UTF-8 sequence at the start of `text` and its
// length, or length 0 when the first byte starts none (invalid, overlong,
// surrogate, beyond U+10FFFF or cut off).
std::pair<char32_t, std::size_t> DecodeOne(std::string_view text)
{
    const auto b0 = static_cast<unsigned char>(text[0]);
    if (b0 < 0x80) {
        return {b0, 1};
    }
    std::size_t extra = 0;
    char32_t c = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        return {0, 0};
    }
    // A lead byte needs `extra` more bytes after it, so a lone C3 at the end (extra 1, size 1) is
    // cut off.
    if (extra >= text.size()) {
        return {0, 0};
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[k]);
        if ((b & 0xC0) != 0x80) {
            return {0, 0};
        }
        // Example: C3 A9 starts with c = 0x03, then (0x03 << 6) | 0x29 = 0xE9, "é".
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, under kMin[1] = 0x80, and is refused as overlong; ED A0 80 yields 0xD800
    // and is refused as a surrogate.
    if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return {0, 0};
    }
    return {c, extra + 1};
}

// Decodes UTF-8; each byte that starts no valid sequence becomes
// invalid(byte) and decoding goes on with the next byte.
template <typename TInvalid>
std::wstring Decode(std::string_view text, TInvalid invalid)
{
    std::wstring out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto [c, length] = DecodeOne(text.substr(i));
        // A refused sequence consumes only its first byte, so the bytes after it are tried again
        // as starts of their own.
        if (length == 0) {
            out.push_back(static_cast<wchar_t>(invalid(static_cast<unsigned char>(text[i]))));
            ++i;
        } else {
            out.push_back(static_cast<wchar_t>(c));
            i += length;
        }
    }
    return out;
}

void PutUtf8(std::string& out, char32_t c)
{
    // After this mapping only scalar values up to U+10FFFF, surrogates excluded, reach the
    // branches below, each taking 1 to 4 bytes.
    c = DisplayCharacter(c);
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

std::string ToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t w : text) {
        PutUtf8(out, static_cast<char32_t>(w));
    }
    return out;
}

std::wstring FromUtf8(std::string_view text)
{
    return Decode(text, [](unsigned char) { return kReplacement; });
}

std::wstring WideFromNative(std::string_view bytes)
{
    return Decode(bytes, [](unsigned char b) { return kEscapeBase + b; });
}

std::filesystem::path PathFromWide(std::wstring_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (wchar_t w : text) {
        const auto c = static_cast<char32_t>(w);
        // Escapes are written back as their raw byte here, before PutUtf8 could turn them into
        // Latin-1 characters.
        if (IsEscapedByte(c)) {
            bytes.push_back(static_cast<char>(c - kEscapeBase));
        } else {
            PutUtf8(bytes, c);
        }
    }
    return std::filesystem::path(std::move(bytes));
}

std::wstring WideFromPath(const std::filesystem::path& path)
{
    return WideFromNative(path.native());
}

char32_t DisplayCharacter(char32_t c)
{
    if (IsEscapedByte(c)) {
        // 0xDCE9 becomes 0xE9; 0xDC85, a C1 control byte, becomes U+FFFD.
        return c >= kEscapeBase + 0xA0 ? c - kEscapeBase : kReplacement;
    }
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return kReplacement;
    }
    return c;
}

std::wstring DisplayText(std::wstring_view text)
{
    std::wstring out(text);
    for (wchar_t& w : out) {
        w = static_cast<wchar_t>(DisplayCharacter(static_cast<char32_t>(w)));
    }
    return out;
}
