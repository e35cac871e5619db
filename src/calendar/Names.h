// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Day and month names in the user's language, cut to a length in characters.

#include <string>

namespace dayscape {

// The first `length` characters of the name of weekday 1 (Sunday) .. 7 in the language of
// languageCode (33 French, 34 Spanish, any other English); "" outside 1..7.
std::string GetDay(int languageCode, int weekday, int length);
// The same for months 1..12.
std::string GetMonth(int languageCode, int month, int length);
// The three-character label of month 1..12 in the yearly grid, distinct for every month; "" outside.
std::string MonthLabel(int languageCode, int month);

} // namespace dayscape
