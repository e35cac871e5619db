// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a day shows its note, the same when a view is drawn and when the editor saves the day. Only
// what differs is written, so drawing the same month again sends no change notices.

#include "calendar/NoteReader.h"
#include "platform/ControlModel.h"
#include "platform/Date.h"

#include <optional>

namespace dayscape {

// A day cell of the month: the colour of its note (the first colour without one), its day and note
// for a screen reader.
void PaintMonthDay(ControlRef cell, int languageCode, Date day, const std::optional<AppointmentEntry>& entry);
// A row of the week: the note itself on its colour; a day without a note is light grey and blank.
void PaintWeekDay(ControlRef row, int languageCode, Date day, const std::optional<AppointmentEntry>& entry);

} // namespace dayscape
