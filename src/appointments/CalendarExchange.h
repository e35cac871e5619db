// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notes as other calendars see them: every note an all-day event of its day, and the events of
// another calendar added to the notes as one line each ("10:00 Dentist").

#include "appointments/AppointmentStore.h"
#include "platform/CalendarFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dayscape {

// Every day with a note, as an event: the first line as summary, the whole note as description, the
// colour's name as category and a uid made of the date alone, so that a calendar subscribed to the
// file updates its copy instead of adding a second one.
std::vector<AllDayEvent> NotesAsEvents(const AppointmentStore& store);

// The category a colour is exported as: "Grey", "Yellow", "Green", "Cyan", "Magenta" (Grey for any
// index out of range).
std::string_view ColourName(int colourIndex);

// The line an event becomes: "HH:MM summary", or the summary alone for an all-day event.
std::string OccurrenceLine(const Occurrence& occurrence);

struct ImportCount {
    int daysChanged = 0;
    int eventsAdded = 0;
    int eventsLeftOut = 0; // would not fit the note's length, or had nothing to show
    bool saved = true;     // false when the write failed: then no day changed
};

// Adds each occurrence's line under its day's note, in the order of the day: all-day events first,
// then by time. A line the note already holds is not added again, so the same import twice changes
// nothing the second time; a line that would make the note too long to read back is left out. All
// the days are written as one change of the file.
ImportCount AddOccurrences(AppointmentStore& store, std::vector<Occurrence> occurrences);

// "3 days changed, 5 events added, 1 event left out".
std::string ImportSummary(const ImportCount& count);

} // namespace dayscape
