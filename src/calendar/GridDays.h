// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which day of the shown month each cell of the monthly grid and each row of the weekly list holds,
// for the views that fill them and the editor that writes their notes.

#include "core/MainState.h"

namespace dayscape {

// The grid starts the month in column FirstDayCol: cell 0 is the Monday of the first week. Cells
// before the first and after the last day give days outside the month.
constexpr int CellOfDay(const MainState& state, int day) { return state.FirstDayCol + day - 1; }
constexpr int DayOfCell(const MainState& state, int cell) { return cell + 1 - state.FirstDayCol; }
// The weekly list holds today in row FirstDayCol, Monday in row 0.
constexpr int DayOfWeekRow(const MainState& state, int row) { return state.TodayDay - state.FirstDayCol + row; }

} // namespace dayscape
