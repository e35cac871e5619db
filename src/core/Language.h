#pragma once
// The language of the run, decided once at start, and what depends on it: the help file and the
// captions that differ from the English window design.

#include "platform/ControlModel.h"
#include "platform/Profile.h"

#include <span>
#include <string>
#include <string_view>

namespace dayscape {

// The language as a telephone country code: the "Country" setting ("FR" 33, "SP" 34, anything else
// 1), else WIN.INI's [intl] "iCountry", else, without a WIN.INI, the locale.
int GetLanguageCode(const ProfileService& profile);

// The code of the first non-empty of LC_ALL, LC_MESSAGES and LANG: 33 for French, 34 for Spanish,
// else the calling code of the locale's territory; 1 when unknown (also for C and POSIX).
int LanguageCodeFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// "Orbe_FR.HLP", "Orbe_SP.HLP" or, for every other code, "Orbe_GB.HLP".
std::string HelpFileName(int languageCode);

struct CaptionChange {
    ControlName control;
    std::string_view caption;
};

// The captions set at start for French or Spanish, in the order they are set; empty for English.
std::span<const CaptionChange> LanguageCaptions(int languageCode);

} // namespace dayscape
