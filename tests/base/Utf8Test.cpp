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
