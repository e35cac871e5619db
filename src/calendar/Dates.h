// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Calendar facts shared by the views and the editor: weekday numbers (1 = Sunday), the Monday-first
// columns, month lengths and week numbers, correct over 1900 to 9999.

#include "core/Types.h"
#include "core/WeekColumns.h"

namespace dayscape {

// 1 = Sunday .. 7 = Saturday.
int WeekdayOf(int year, int month, int day);
int DaysInMonth(int year, int month);
bool DayExists(int year, int month, int day);
// Week 1 holds 1 January and weeks start on Sunday, so 31 December 2000 is in week 54.
int WeekNumber(int year, int month, int day);
// The background colour of an appointment's colour index; light grey for any unknown index.
Colour GetColor(int index);

} // namespace dayscape
