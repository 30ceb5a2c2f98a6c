/*
 * Maps ISO 639 codes to the built-in tables and copies a table's entries into a lookup map.
 */
#include "localization/StringTables.h"

namespace loc {

TStringTable FindStringTable(std::string_view languageCode)
{
    if (languageCode == "en") return EnglishStrings();
    if (languageCode == "de") return GermanStrings();
    if (languageCode == "es") return SpanishStrings();
    if (languageCode == "fr") return FrenchStrings();
    if (languageCode == "pl") return PolishStrings();
    if (languageCode == "sv") return SwedishStrings();
    if (languageCode == "pt") return PortugueseStrings();
    return {};
}

void InsertStrings(TStringMap& map, TStringTable table)
{
    for (const TStringEntry& entry : table) {
        // try_emplace leaves an identifier that is already present untouched, which gives the
        // first insertion precedence.
        map.try_emplace(entry.id, entry.text);
    }
}

}  // namespace loc
