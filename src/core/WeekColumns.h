// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Monday-first columns of the grids and the weekly list: which weekday each shows and its colour.

#include "platform/Colour.h"

namespace dayscape {

// Column of the Monday-first grids: 0 = Monday .. 6 = Sunday, from a weekday number (1 = Sunday).
constexpr int ColumnOfWeekday(int weekday) { return (weekday + 5) % 7; }
// The weekday number shown in a column.
constexpr int WeekdayOfColumn(int column) { return (column + 1) % 7 + 1; }
constexpr bool IsWeekendColumn(int column) { return column == 5 || column == 6; }
// The text colour of a column's day names and numbers, wherever the views and the layout show them.
constexpr Colour ColumnColour(int column) { return IsWeekendColumn(column) ? colours::Weekend : colours::Weekday; }

} // namespace dayscape
