#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace loc {

// One insertion of a language table: a catalog identifier and its text.
// Texts that the caller fills hold printf-style directives ("%s", "%d",
// "%c"; "%%" for a percent sign), one per value, in the order the English
// text takes them; loc::FormatText fills them (no width or precision).
struct TStringEntry {
    int32_t id = 0;
    const wchar_t* text = L"";
};

using TStringTable = std::span<const TStringEntry>;
using TStringMap = std::map<int32_t, std::wstring>;

// The built-in tables, each in a source file of its own. A table is a fixed
// sequence of insertions; the identifiers a language lacks are shown in
// English through the catalog's fallback.
TStringTable EnglishStrings();
TStringTable GermanStrings();
TStringTable SpanishStrings();
TStringTable FrenchStrings();
TStringTable PolishStrings();
TStringTable SwedishStrings();
TStringTable PortugueseStrings();

// The table of an ISO 639 code: "en", "de", "es", "fr", "pl", "sv", "pt".
// The comparison is exact and case-sensitive; any other code (also "" or
// "DE") gives an empty table, which leaves the interface in English.
TStringTable FindStringTable(std::string_view languageCode);

// Inserts the entries in table order. An identifier the map already holds
// keeps its text: within one map the first insertion wins.
void InsertStrings(TStringMap& map, TStringTable table);

}  // namespace loc
