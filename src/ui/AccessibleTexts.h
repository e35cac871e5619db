// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window says about its controls beyond their captions: the names and roles a screen
// reader reads, and the tooltips, all in the user's language.

#include "platform/ControlModel.h"

#include <string>
#include <string_view>

namespace dayscape {

// Gives every control whose name and tooltip do not change at run time its texts in the language.
void SetFixedTexts(ControlModel& model, int languageCode);

// The names of the controls whose name follows what they show.
std::string MonthBarName(int languageCode, int month); // "Month: March"
std::string YearBarName(int languageCode, int year);   // "Year: 1996"

} // namespace dayscape
