// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Notes read and written from outside the window, by scripts and other programs: one day's note, a
// note set, the notes of a range of days. Everything goes through the store, so the lock, the
// atomic save and the one-line note encoding are those of the window.

#include "appointments/AppointmentStore.h"
#include "core/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dayscape {

// The days a note can be kept for, as far as the window's navigation reaches.
inline constexpr Date FirstNoteDay{1900, 1, 1};
inline constexpr Date LastNoteDay{9999, 12, 31};

// A YYYY-MM-DD date that is a real day from FirstNoteDay to LastNoteDay; nothing otherwise.
std::optional<Date> ParseIsoDate(std::string_view text);
std::string IsoDate(Date day);
Date NextDay(Date day);

// Why a note cannot be kept as given; nothing when it reads back exactly as written: its stored
// form must fit what a reader gets back, and it must not end in a blank, which the reader trims.
std::optional<std::string> WhyNoteWouldNotReadBack(std::string_view note);

// The note on one line for a listing: backslash, line feed, carriage return and tab (the field
// separator) written as \\, \n, \r and \t, every other control character as its code (\x1b for ESC,
// \u009b for CSI), so that a note cannot give the terminal orders.
std::string ListedNote(std::string_view note);
// The note as --get prints it: its lines and tabs as written, a carriage return as \r and every
// other control character as its code, as in ListedNote.
std::string PrintedNote(std::string_view note);

struct DayNote {
    Date day;
    int colourIndex = 0;
    std::string note;
};

// The note of one day; nothing when the day has none, or only an emptied one without a colour.
std::optional<DayNote> NoteOf(const AppointmentStore& store, Date day);
// The days from..to (both included) with an entry, in date order.
std::vector<DayNote> NotesBetween(const AppointmentStore& store, Date from, Date to);
// One listing line: YYYY-MM-DD, tab, colour digit, tab, the listed note.
std::string ListingLine(const DayNote& note);

struct SetOutcome {
    bool saved = false;
    std::string refusal; // why the note was refused; empty when it was saved or the save itself failed
};
// Writes the note with colourIndex (0 to 4) after the colour, length and blank checks; an empty note
// with colour 0 empties the day. A failed save has been reported by the profile service already.
SetOutcome SetNote(AppointmentStore& store, Date day, int colourIndex, std::string_view note);

} // namespace dayscape
