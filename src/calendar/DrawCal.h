// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Filling and blanking the calendar of the current view mode.

#include "calendar/ViewContext.h"

namespace dayscape {

// Fills the calendar for month and year in state.ViewMode, shows that mode's frame, hides the other
// two and sets the window caption.
void DrawCal(ViewContext& view, int month, int year);
// Makes the day cell or week row that holds the keyboard (state.KeyDay, state.KeyRow) the one tab
// stop of the calendar on display, after the keyboard moved within it.
void PlaceKeyboard(ViewContext& view);
// Blanks the monthly grid (monthly and weekly modes) or the yearly picture (yearly mode).
void ClearCal(ViewContext& view);

} // namespace dayscape
