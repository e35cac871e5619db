// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The appointment editor: the panel GB3D_rv that attaches a note and a marker colour to one day of
// the monthly grid or of the weekly list. While it is open the button bar and the two clickable
// views are disabled; save writes the entry and repaints only the edited day, cancel writes nothing.

#include "appointments/AppointmentStore.h"
#include "calendar/ViewContext.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace dayscape {

// Characters of note an entry reads back whole: the read size of 255 leaves 254 characters of
// value, of which the colour digit and the separator take two.
inline constexpr std::size_t MaxStoredNoteLength = 252;

// Characters the note takes in the stored value, escapes included, as WriteAppointment forms it.
std::size_t EncodedNoteLength(std::string_view note);
// The longest beginning of the note that reads back whole; never splits a character or a CR LF pair.
std::string FitNote(std::string_view note);

// Click on grid cell PC3D_number(cell): marks the cell and opens the editor on its day.
void OpenEditorFromCell(ViewContext& view, int cell);
// Click on weekly row PC3D_hRV(row): opens the editor on that row's day.
void OpenEditorFromWeekRow(ViewContext& view, int row);
// Click on swatch PC3D_color(colour): the note's colour, written only on save.
void ChooseNoteColour(ViewContext& view, int colour);
// B_ok: writes the entry, repaints the edited cell or row and closes. When the write fails nothing
// changes: the editor stays open with the text as typed and the day keeps its old look, and the
// result is false, so that the caller tells the user.
bool SaveNote(ViewContext& view, AppointmentStore& store);
// B_esc: closes without writing.
void CancelNote(ViewContext& view);
// The note field's text changed: cuts it to what the store gives back whole, so the text shown is
// always the text kept.
void LimitNoteText(ViewContext& view);

} // namespace dayscape
