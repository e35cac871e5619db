#pragma once
// Calendar facts shared by the views and the editor: weekday numbers (1 = Sunday), the Monday-first
// columns, month lengths and week numbers, correct over 1900 to 9999.

#include "core/Types.h"

#include <array>

namespace dayscape {

// 1 = Sunday .. 7 = Saturday.
int WeekdayOf(int year, int month, int day);
// Column of the Monday-first grids: 0 = Monday .. 6 = Sunday.
constexpr int ColumnOfWeekday(int weekday) { return (weekday + 5) % 7; }
// The weekday number shown in a column.
constexpr int WeekdayOfColumn(int column) { return (column + 1) % 7 + 1; }
constexpr bool IsWeekendColumn(int column) { return column == 5 || column == 6; }
// The text colour of a column's day names and numbers, wherever the views and the layout show them.
constexpr Colour ColumnColour(int column) { return IsWeekendColumn(column) ? colours::Weekend : colours::Weekday; }
int DaysInMonth(int year, int month);
bool DayExists(int year, int month, int day);
// Week 1 holds 1 January and weeks start on Sunday, so 31 December 2000 is in week 54.
int WeekNumber(int year, int month, int day);
// The marker colours of appointments by colour index, as the editor's swatches show them.
inline constexpr std::array<Colour, 5> NoteColours{colours::LightGrey, colours::Yellow, colours::Green, colours::Cyan,
                                                   colours::Magenta};
// The background colour of an appointment's colour index; light grey for any unknown index.
Colour GetColor(int index);

} // namespace dayscape
