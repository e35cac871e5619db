// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small shared vocabulary: the product's names, languages and view modes, beside the date and colour
// values of the platform contract.

#include "platform/Colour.h"
#include "platform/Date.h"

#include <array>
#include <string_view>

namespace dayscape {

// The marker colours of appointments by colour index, as the editor's swatches show them.
inline constexpr std::array<Colour, 5> NoteColours{colours::LightGrey, colours::Yellow, colours::Green, colours::Cyan,
                                                   colours::Magenta};

// Telephone country codes that pick a language; every other code means English.
inline constexpr int LANG_FRENCH = 33;
inline constexpr int LANG_SPANISH = 34;
inline constexpr int LANG_ENGLISH = 1;

// What belongs to the language of the run: the French or the Spanish one for those codes, else the
// English one.
template <typename T> constexpr T InLanguage(int languageCode, T french, T spanish, T english) {
    return languageCode == LANG_FRENCH ? french : languageCode == LANG_SPANISH ? spanish : english;
}

// One text in the three languages, English first, as tables of messages write them.
struct InLanguages {
    std::string_view english, french, spanish;
    constexpr std::string_view in(int languageCode) const { return InLanguage(languageCode, french, spanish, english); }
};

inline constexpr std::string_view ProductTitle = "Dayscape";
// The reverse-DNS id that names the desktop entry, the AppStream metainfo and the icon.
inline constexpr std::string_view ApplicationId = "io.github.dayscape.Dayscape";
inline constexpr std::string_view ShortName = "Orbe";
inline constexpr std::string_view SettingsSection = "Pavonet Dayscape";
inline constexpr std::string_view AppointmentSection = "Rendez Vous";

// View modes, always upper case.
inline constexpr std::string_view MODE_WEEKLY = "WEEKLY";
inline constexpr std::string_view MODE_MONTHLY = "MONTHLY";
inline constexpr std::string_view MODE_YEARLY = "YEARLY";

} // namespace dayscape
