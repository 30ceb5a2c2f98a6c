#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "localization/StringTables.h"

namespace loc {

// The program's string catalog: every text the user sees, by identifier.
// It holds the texts of the selected language and, as a fallback, the English
// texts followed by the version block (0, 1, 3, 4), which is therefore the
// same in every language. Created once at start-up, before any window, and
// shared by the windows; filled on construction and by SetLanguage, read
// only otherwise. GUI thread only, no lock.
//
// Texts that take values carry printf-style directives ("%s", "%d"), in
// the same order in every language; fill them with loc::FormatText.
class CLocalStrings {
public:
    // localeName: the system locale's canonical name as the toolkit gives it
    // ("de_DE", "pt_BR") or a bare ISO 639 code. Its first two characters
    // are the language code, which is logged and selects the table; the
    // catalog itself never asks the system, so it works without a display.
    explicit CLocalStrings(const std::string& localeName);

    // The text of the current language, else the English one, else
    // "STRING NOT AVAILABLE" (not logged).
    std::wstring Get(int32_t id) const;

    // Replaces the current language by the table of an ISO 639 code, matched
    // exactly ("pt", not "pt_BR"); an unknown code leaves only the English
    // fallback. Windows that already show texts keep them until they fetch
    // them again.
    void SetLanguage(const std::string& languageCode);

private:
    TStringMap current;   // the selected language; empty without a table
    TStringMap fallback;  // English, then the version block
};

// Fills the directives of a catalog text in order: each "%s", "%d" or "%c"
// takes the next value, "%%" stands for "%". Directives without a value stay
// as they are; values without a directive are dropped. Values are shown as
// text: a path's escaped bytes (base/Utf8.h) become readable characters, so
// the result is always valid Unicode. Any text, also a
// translation with a typo, gives a result; nothing throws.
std::wstring FillDirectives(std::wstring_view text, const std::vector<std::wstring>& values);

template <typename... Args>
std::wstring FormatText(std::wstring_view text, const Args&... args)
{
    return FillDirectives(text, {fmt::format(L"{}", args)...});
}

// The catalog text that holds the language's decimal separator ("." in
// English, "," in German).
constexpr int32_t kTextDecimalSeparator = 441;

// A number as the catalog's language writes it: `value` rounded to
// `decimals` digits (0 to 6) after that separator, "2.1" in English and
// "2,1" in German. No digit grouping.
std::wstring FormatDecimal(const CLocalStrings& strings, double value, int decimals);

// The language code of a locale name: its first two characters ("" stays "").
std::string LanguageCodeFromLocaleName(std::string_view localeName);

}  // namespace loc
