// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arrow rule, re-established by the options panel when it switches view or period.

#include "platform/ControlModel.h"

namespace dayscape {

// I_back hidden exactly at January 1900, I_next exactly at December 9999.
void ShowMonthlyArrows(ControlModel& model, int month, int year);
// I_backYear hidden at 1900 (or before), I_nextYear at 9999 (or after).
void ShowYearlyArrows(ControlModel& model, int year);

} // namespace dayscape
