// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reminder of the day: today's note, and tomorrow's when there is one, as one desktop
// notification in the user's language.

#include "appointments/AppointmentStore.h"
#include "core/Types.h"

#include <optional>
#include <string>

namespace dayscape {

struct Reminder {
    std::string summary; // the date of today, as "24 December 2026"
    std::string body;    // "Today: note" and "Tomorrow: note", the lines of which exist, as plain text
};

// Nothing when neither today nor tomorrow has a note with text.
std::optional<Reminder> MakeReminder(const AppointmentStore& store, Date today, int languageCode);

} // namespace dayscape
