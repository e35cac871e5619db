// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Filling and blanking the calendar of the current view mode.

#include "calendar/ViewContext.h"

namespace dayscape {

// Fills the calendar for month and year in state.ViewMode, shows that mode's frame, hides the other
// two and sets the window caption.
void DrawCal(ViewContext& view, int month, int year);
// Blanks the monthly grid (monthly and weekly modes) or the yearly picture (yearly mode).
void ClearCal(ViewContext& view);

} // namespace dayscape
