/*
 * Builds the string catalog from the built-in tables and looks texts up with an English fallback.
 * Also fills a text's directives with values and writes decimals the way the language does.
 */
#include "localization/LocalStrings.h"

#include "Version.h"
#include "base/Log.h"
#include "base/Utf8.h"

namespace loc {

namespace {

// Held by the fallback only, so every language shows the same name and version.
constexpr TStringEntry kVersionBlock[] = {
    {0, L"Korvane"},
    {1, L"Korvane"},
    {3, KORVANE_VERSION_SHORT_W},  // two numbers, "0.9"
    {4, KORVANE_VERSION_FULL_W},   // four numbers, "0.9.0.0"
};

}  // namespace

std::string LanguageCodeFromLocaleName(std::string_view localeName)
{
    // Shorter names stay whole: "d" gives "d", "" gives "".
    return std::string(localeName.substr(0, 2));
}

CLocalStrings::CLocalStrings(const std::string& localeName)
{
    const std::string code = LanguageCodeFromLocaleName(localeName);
    LogInfo(L"Language (ISO 639): {}", FromUtf8(code));
    // try_emplace keeps the first text, so an identifier that is in both the English table and the
    // version block keeps its English text. With "en", the current map holds the English texts
    // too.
    InsertStrings(current, FindStringTable(code));
    InsertStrings(fallback, EnglishStrings());
    InsertStrings(fallback, kVersionBlock);
}

std::wstring CLocalStrings::Get(int32_t id) const
{
    if (const auto it = current.find(id); it != current.end()) return it->second;
    if (const auto it = fallback.find(id); it != fallback.end()) return it->second;
    return L"STRING NOT AVAILABLE";
}

void CLocalStrings::SetLanguage(const std::string& languageCode)
{
    current.clear();
    InsertStrings(current, FindStringTable(languageCode));
}

}  // namespace loc

namespace loc {

std::wstring FillDirectives(std::wstring_view text, const std::vector<std::wstring>& values)
{
    std::wstring out;
    out.reserve(text.size() + 32);
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // A '%' that ends the text is copied as it stands.
        if (c != L'%' || i + 1 == text.size()) {
            out.push_back(c);
            continue;
        }
        const wchar_t kind = text[i + 1];
        if (kind == L'%') {
            out.push_back(L'%');
            ++i;
        } else if ((kind == L's' || kind == L'd' || kind == L'c') && next < values.size()) {
            // A value is often a path: its escaped bytes are shown readably.
            out.append(DisplayText(values[next++]));
            ++i;
        } else {
            // An unknown directive, or one with no value left, keeps its '%' and the next
            // character is copied on the following pass, so "%x" stays "%x".
            out.push_back(c);
        }
    }
    return out;
}

std::wstring FormatDecimal(const CLocalStrings& strings, double value, int decimals)
{
    decimals = decimals < 0 ? 0 : (decimals > 6 ? 6 : decimals);
    std::wstring text = fmt::format(L"{:.{}f}", value, decimals);
    // E.g. -0.04 with one decimal prints "-0.0" and becomes "0.0".
    if (text == fmt::format(L"-{:.{}f}", 0.0, decimals)) {
        text.erase(0, 1);  // no "-0.0" for a value that rounds to zero
    }
    const std::size_t point = text.find(L'.');
    if (point != std::wstring::npos) {
        // Only the first '.' is replaced, and fmt writes at most one here; with the German text
        // 441, "0.0" becomes "0,0".
        text.replace(point, 1, strings.Get(kTextDecimalSeparator));
    }
    return text;
}

}  // namespace loc
