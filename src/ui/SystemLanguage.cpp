#include "ui/SystemLanguage.h"

#include <wx/intl.h>
#include <wx/translation.h>

#include "ui/Settings.h"

namespace {

constexpr const wchar_t* kFallbackLanguage = L"en";

bool IsAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

} // namespace

std::wstring LanguageCodeFromLocaleName(std::wstring_view canonicalName)
{
    // The language ends where the territory ("_BR"), the encoding (".UTF-8")
    // or the modifier ("@latin") begins.
    const std::size_t end = canonicalName.find_first_of(L"_-.@");
    const std::wstring_view language = canonicalName.substr(0, end);
    if (language.size() != 2 || !IsAsciiLetter(language[0]) || !IsAsciiLetter(language[1])) {
        return kFallbackLanguage;
    }
    std::wstring code(language);
    for (wchar_t& c : code) {
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
    }
    return code;
}

std::wstring GetSystemLanguage()
{
    // The static queries, not a wxLocale object: constructing one would set
    // the process locale, which the rest of the program does not expect.
    const int language = wxLocale::GetSystemLanguage();
    if (language == wxLANGUAGE_UNKNOWN || language == wxLANGUAGE_DEFAULT) {
        return kFallbackLanguage;
    }
    return LanguageCodeFromLocaleName(wxLocale::GetLanguageCanonicalName(language).ToStdWstring());
}

std::wstring GetStartupLanguage()
{
    std::wstring stored = settings::Read(settings::kOptionsLanguage, L"");
    if (stored.empty()) {
        return GetSystemLanguage();
    }
    return stored;
}

void UseToolkitLanguage(const std::wstring& languageCode)
{
    auto* translations = new wxTranslations();
    translations->SetLanguage(languageCode == L"pt" ? wxString("pt_BR") : wxString(languageCode));
    if (languageCode != L"en") {
        translations->AddStdCatalog();
    }
    // wx owns it from here and deletes the one before.
    wxTranslations::Set(translations);
}
