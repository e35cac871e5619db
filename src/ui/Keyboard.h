// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the keys and the wheel do in the main window. The window layer hands over the keys pressed on
// the controls that pass their keys on and the wheel turned over the calendar frames; the keys that
// press a button wherever the focus is are in the design table; everything else stays with the
// toolkit (Tab, typing in the note, Space on a button or an option).

#include "platform/Events.h"

namespace dayscape {

class MainWindow;

// Keys on the focused control.
void PC3D_number_KeyDown(MainWindow& window, int index, KeyChord chord);
void PC3D_hRV_KeyDown(MainWindow& window, int index, KeyChord chord);
void P_year_KeyDown(MainWindow& window, KeyChord chord);
void SV_month_KeyDown(MainWindow& window, KeyChord chord);
void SV_year_KeyDown(MainWindow& window, KeyChord chord);
void PC3D_color_KeyDown(MainWindow& window, int index, KeyChord chord);
// The wheel over the monthly and the yearly view: steps > 0 go later, as the next arrow does.
void GB3D_cal_Wheel(MainWindow& window, int steps);
void GB3D_year_Wheel(MainWindow& window, int steps);

// Whether the keyboard is on the calendar (a day cell, a week row or the yearly picture).
bool CalendarHasKeyboard(const MainWindow& window);
// Gives the keyboard to the calendar on display: the day or row that holds it, or the yearly
// picture. Does nothing while a panel is open.
void GiveCalendarTheKeyboard(MainWindow& window);

} // namespace dayscape
