#pragma once

#include <string>
#include <string_view>

// The interface language as a two-letter ISO 639 code ("de", "pt"). The
// catalog (loc::CLocalStrings) takes the code from here, so it needs no wx.

// The language part of a locale's canonical name ("pt_BR" -> "pt",
// "sr_RS@latin" -> "sr", "de" -> "de"), lower case; "en" when the name
// names no two-letter language (empty, "C", or a three-letter code such as
// "ast_ES", whose first two letters would name another language).
std::wstring LanguageCodeFromLocaleName(std::wstring_view canonicalName);

// The operating system's language: the code of the default locale's
// canonical name as wxWidgets reports it (from LC_ALL, LC_MESSAGES, LANG);
// "en" when it is unknown. The options page offers it as the default choice.
std::wstring GetSystemLanguage();

// The language to apply at start-up: "/Options/Language" as the options page
// stored it, or the system language when there is no store or no (or an
// empty) value. The application calls it once the store is open and before
// the main frame is built, and hands it to the catalog's SetLanguage.
std::wstring GetStartupLanguage();

// Makes wxWidgets' own texts (stock buttons "Cancel", "Yes", the progress
// dialog's "Elapsed time:") speak the given interface language, whatever the
// system locale is: installs a wxTranslations for it with wx's standard
// catalog (Debian's wx3.2-i18n package); the process locale stays as it is.
// English, or a language without a catalog, leaves wx's English texts.
// Portuguese uses the Brazilian catalog, as the program's own texts do.
void UseToolkitLanguage(const std::wstring& languageCode);
