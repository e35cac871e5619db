// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language of the run, decided once at start, and what depends on it: the help file and the
// captions that differ from the English window design.

#include "platform/ControlModel.h"
#include "platform/Environment.h"
#include "platform/Profile.h"

#include <span>
#include <string>
#include <string_view>

namespace dayscape {

// The language as a telephone country code: the "Country" setting ("FR" 33, "SP" 34, anything else
// 1), else WIN.INI's [intl] "iCountry" when it holds anything, else the locale.
int GetLanguageCode(const ProfileService& profile, const Environment& environment);

// The locale's language as gettext picks it: the first language of the LANGUAGE list that has texts
// here (French 33, Spanish 34, English), else the first non-empty of LC_ALL, LC_MESSAGES and LANG;
// LANGUAGE is ignored in the C locale. Languages other than French and Spanish give the calling code
// of the locale's territory, 1 when it is unknown (also for C and POSIX).
int LanguageCodeFromLocale(const Environment& environment);

// "Orbe_FR.HLP", "Orbe_SP.HLP" or, for every other code, "Orbe_GB.HLP".
std::string HelpFileName(int languageCode);

struct CaptionChange {
    ControlName control;
    std::string_view caption;
};

// The captions set at start for French or Spanish, in the order they are set; empty for English.
std::span<const CaptionChange> LanguageCaptions(int languageCode);

} // namespace dayscape
