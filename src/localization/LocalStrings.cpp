#include "localization/LocalStrings.h"

#include "Version.h"
#include "app/Log.h"
#include "app/Utf8.h"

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
    return std::string(localeName.substr(0, 2));
}

CLocalStrings::CLocalStrings(const std::string& localeName)
{
    const std::string code = LanguageCodeFromLocaleName(localeName);
    LogInfo(L"Language (ISO 639): {}", FromUtf8(code));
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
