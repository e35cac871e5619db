// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Language.h"

#include "core/Ascii.h"
#include "core/Controls.h"
#include "core/Settings.h"
#include "core/Types.h"

#include <array>
#include <utility>

namespace dayscape {

namespace {

// Turns the user's settings and locale into one telephone-style code, then picks the help file
// name and window captions from that code. An explicit country setting wins over the system
// profile, which wins over the locale variables. The locale path cuts each name into language and
// territory before mapping it to a code. French and Spanish are recognised by language, while
// other languages take the code of their territory. Nothing is cached here, so each call reads its
// sources again.
constexpr std::array<CaptionChange, 9> French{{
    {controls::GB3D_change, "&Changement de Mois et d'Année"},
    {controls::Ch3D_WallPaper, "Utiliser comme &Papier Peint"},
    {controls::Ch3D_Remind, "&Rappel"},
    {controls::S_Month, "Mois"},
    {controls::S_year, "Année"},
    {controls::GB3D_mode, "Mode"},
    {controls::RB3D_mode[0], "Hebdomadaire"},
    {controls::RB3D_mode[1], "Mensuel"},
    {controls::RB3D_mode[2], "Annuel"},
}};

// Same controls in the same order as the French table. The "&" marks the access letter, which
// moves with the wording: P in French "&Papier", T in Spanish "&Tapiz".
constexpr std::array<CaptionChange, 9> Spanish{{
    {controls::GB3D_change, "&Cambiar de Mes y de Año"},
    {controls::Ch3D_WallPaper, "Utilizar como Papel &Tapiz"},
    {controls::Ch3D_Remind, "&Recordar"},
    {controls::S_Month, "Mes"},
    {controls::S_year, "Año"},
    {controls::GB3D_mode, "Modo"},
    {controls::RB3D_mode[0], "Semanal"},
    {controls::RB3D_mode[1], "Mensual"},
    {controls::RB3D_mode[2], "Anual"},
}};

// Calling codes of the territories a locale names most often.
constexpr std::array<std::pair<std::string_view, int>, 66> CallingCodes{{
    {"AE", 971}, {"AR", 54},  {"AT", 43},  {"AU", 61},  {"BE", 32},  {"BG", 359}, {"BR", 55},  {"BY", 375}, {"CA", 1},
    {"CH", 41},  {"CL", 56},  {"CN", 86},  {"CO", 57},  {"CZ", 420}, {"DE", 49},  {"DK", 45},  {"DZ", 213}, {"EE", 372},
    {"EG", 20},  {"ES", 34},  {"FI", 358}, {"FR", 33},  {"GB", 44},  {"GR", 30},  {"HK", 852}, {"HR", 385}, {"HU", 36},
    {"ID", 62},  {"IE", 353}, {"IL", 972}, {"IN", 91},  {"IS", 354}, {"IT", 39},  {"JP", 81},  {"KR", 82},  {"LT", 370},
    {"LU", 352}, {"LV", 371}, {"MA", 212}, {"MX", 52},  {"MY", 60},  {"NG", 234}, {"NL", 31},  {"NO", 47},  {"NZ", 64},
    {"PE", 51},  {"PH", 63},  {"PK", 92},  {"PL", 48},  {"PT", 351}, {"RO", 40},  {"RS", 381}, {"RU", 7},   {"SA", 966},
    {"SE", 46},  {"SG", 65},  {"SI", 386}, {"SK", 421}, {"TH", 66},  {"TN", 216}, {"TR", 90},  {"TW", 886}, {"UA", 380},
    {"US", 1},   {"VE", 58},  {"VN", 84},
}};

// The language is a view into the parsed text, so that text must outlive this value; the territory
// is a copy of its own.
struct LocaleName {
    std::string_view language;
    std::string territory; // upper case, "" when the name has none
};

// language[_TERRITORY][.codeset][@modifier]
LocaleName parseLocale(std::string_view name) {
    // Codeset and modifier go first, so "fr_CA.UTF-8@euro" leaves "fr_CA". With neither present
    // the search gives npos and the whole name is kept.
    name = name.substr(0, name.find_first_of(".@"));
    const auto underscore = name.find('_');
    if (underscore == std::string_view::npos)
        return {name, {}};
    return {name.substr(0, underscore), ascii::upper(name.substr(underscore + 1))};
}

bool isCLocale(std::string_view name) {
    // Comparing the parsed language lets "C.UTF-8" count as C. An empty name counts too, which
    // covers a run with no locale variable set.
    const std::string_view language = parseLocale(name).language;
    return name.empty() || language == "C" || language == "POSIX";
}

// 33 for French, 34 for Spanish, else the calling code of the territory; 1 when it is unknown.
int codeOf(const LocaleName& locale) {
    if (locale.language == "fr")
        return LANG_FRENCH;
    if (locale.language == "es")
        return LANG_SPANISH;
    // An empty territory matches no row, so plain "de" gives 1 while "de_AT" gives 43.
    for (const auto& [name, code] : CallingCodes) {
        if (name == locale.territory)
            return code;
    }
    return LANG_ENGLISH;
}

} // namespace

int GetLanguageCode(const ProfileService& profile, const Environment& environment) {
    const std::string country = ascii::upper(ReadSetting(profile, std::string(ShortName) + ".INI", Setting::Country));
    if (country == "FR")
        return LANG_FRENCH;
    if (country == "SP")
        return LANG_SPANISH;
    // Any other non-empty setting ends the search, even under a French locale.
    if (!country.empty())
        return LANG_ENGLISH;
    // The wallpaper export writes a WIN.INI of its own, so only a country in it counts, not the file.
    const std::string iCountry = profile.readSystem("intl", "iCountry", "", 3);
    if (iCountry.empty())
        return LanguageCodeFromLocale(environment);
    // The number is passed on without a lookup in the table: "49" gives 49, which selects the
    // English texts.
    return NumberAtStart(iCountry);
}

int LanguageCodeFromLocale(const Environment& environment) {
    std::string locale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable set to an empty string is skipped like an unset one.
        if (auto value = environment(variable); value && !value->empty()) {
            locale = *value;
            break;
        }
    }
    // As gettext does: the C locale shows the program's own texts whatever LANGUAGE says.
    if (isCLocale(locale))
        return LANG_ENGLISH;
    if (auto languages = environment("LANGUAGE"); languages && !languages->empty()) {
        std::string_view list = *languages;
        while (!list.empty()) {
            const auto colon = list.find(':');
            const LocaleName entry = parseLocale(list.substr(0, colon));
            // English must stop the search as well: "en_GB:fr" gives 44, not 33. Unsupported or
            // empty entries are passed over, so "de::fr" gives 33.
            if (entry.language == "fr" || entry.language == "es" || entry.language == "en")
                return codeOf(entry);
            // Without a further colon the list becomes empty, which ends the loop.
            list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
        }
        // None of the languages asked for has texts here: the program's own, English.
        return LANG_ENGLISH;
    }
    return codeOf(parseLocale(locale));
}

std::string HelpFileName(int languageCode) {
    const char* letters = InLanguage(languageCode, "FR", "SP", "GB");
    return std::string(ShortName) + "_" + letters + ".HLP";
}

std::span<const CaptionChange> LanguageCaptions(int languageCode) {
    // The type is spelled out because the empty braces give nothing to deduce it from. The spans
    // point at static tables and stay valid for the whole run.
    return InLanguage<std::span<const CaptionChange>>(languageCode, French, Spanish, {});
}

} // namespace dayscape
