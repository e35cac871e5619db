// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The branches of DrawCal and ClearCal, one per view mode, and the small setters they share.

#include "calendar/ViewContext.h"
#include "core/Types.h"
#include "platform/ControlModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace dayscape::views {

// Setters that leave a property alone when it already holds the value, so that drawing the same
// view again (as every repaint of the yearly view does) sends no change notices.
void setCaption(ControlRef control, std::string caption);
void setVisible(ControlRef control, bool visible);
void setBackColour(ControlRef control, Colour colour);
void setTextColour(ControlRef control, Colour colour);
void setTabStop(ControlRef control, bool tabStop);
void setAccessibleName(ControlRef control, std::string name);
// Shows the frame of one view mode and hides the other two.
void showOnlyFrame(ControlModel& model, ControlName frame);
// The month number as the title panels show it, with one leading space: " 3".
std::string numberText(int number);

void DrawMonthly(ViewContext& view, int month, int year);
// The keyboard stays on its day while the month on display holds it; another month gives it to
// today when today is in it, else to day 1. Only that cell is a tab stop.
void PlaceMonthlyKeyboard(ControlModel& model, MainState& state, int month, int year);
// The keyboard stays on its week row while that row shows a day, else it goes to today's row.
void PlaceWeeklyKeyboard(ControlModel& model, MainState& state);
void ClearMonthly(ViewContext& view);
void DrawWeekly(ViewContext& view, int month, Date today);
void DrawYearly(ViewContext& view, int year, Date today);
void ClearYearly(ViewContext& view);
// The texts of the yearly view of year, in drawing order; today's day is black.
std::vector<TextItem> YearlyDrawing(int languageCode, int year, Date today);

} // namespace dayscape::views
