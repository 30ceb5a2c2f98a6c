#include "base/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Test, RoundTripsText)
{
    const std::vector<std::wstring> texts = {
        L"", L"Track 01", L"Kapitel 3 – Überfahrt", L"Дорога", L"日本語", L"\U0001F3A7 mp3",
    };
    for (const auto& text : texts) {
        EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
        EXPECT_EQ(WideFromPath(PathFromWide(text)), text);
    }
    EXPECT_EQ(ToUtf8(L"Ü"), "\xC3\x9C");
}

TEST(Utf8Test, ReplacesInvalidSequences)
{
    struct TCase {
        const char* name;
        std::string bytes;
        std::wstring expected;
    };
    const std::vector<TCase> cases = {
        {"lone continuation", "a\x80" "b", L"a\uFFFDb"},
        {"truncated at end", "a\xC3", L"a\uFFFD"},
        {"overlong slash", "\xC0\xAF", L"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
        {"bad lead byte", "\xFF", L"\uFFFD"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FromUtf8(c.bytes), c.expected);
    }
}

} // namespace

namespace {

// Paths are bytes: a name that is no UTF-8 keeps each of its bytes through
// the wide form and back, and reads as text without lone surrogates.
TEST(Utf8Test, NativePathsKeepTheirBytesAndReadAsText)
{
    struct TCase {
        const char* name;
        std::string bytes;
        std::wstring wide;
        std::string shown;  // ToUtf8 of the wide form
    };
    const std::vector<TCase> cases = {
        {"UTF-8 stays text", "caf\xC3\xA9/\xE6\x97\xA5.mp3", L"café/日.mp3", "caf\xC3\xA9/\xE6\x97\xA5.mp3"},
        {"Latin-1 byte reads as Latin-1", "caf\xE9.mp3", L"caf\xDCE9.mp3", "caf\xC3\xA9.mp3"},
        {"C1 byte is no control character", "a\x9B" "b", L"a\xDC9B" L"b", "a\xEF\xBF\xBD" "b"},
        {"cut-off sequence", "a\xE2\x82", L"a\xDCE2\xDC82", "a\xC3\xA2\xEF\xBF\xBD"},
        {"encoded surrogate", "\xED\xB3\xA9", L"\xDCED\xDCB3\xDCA9", "\xC3\xAD\xC2\xB3\xC2\xA9"},
        {"mixed", "\xC3\xA9\xE9", L"é\xDCE9", "\xC3\xA9\xC3\xA9"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WideFromNative(c.bytes), c.wide);
        EXPECT_EQ(PathFromWide(c.wide).native(), c.bytes);
        EXPECT_EQ(WideFromPath(std::filesystem::path(c.bytes)), c.wide);
        EXPECT_EQ(ToUtf8(c.wide), c.shown);
        EXPECT_EQ(ToUtf8(DisplayText(c.wide)), c.shown);
    }
    // A surrogate that is no escaped byte stays out of a path.
    EXPECT_EQ(PathFromWide(L"a\xD800").native(), "a\xEF\xBF\xBD");
}

} // namespace
