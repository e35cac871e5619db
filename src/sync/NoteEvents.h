// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a note and a calendar event stand for each other on the server: a note Dayscape makes is the
// all-day event "YYYYMMDD@dayscape" in the resource of that name, so two machines that make the same
// day meet on one resource; an event another client made becomes a note when it covers one whole day,
// does not repeat and its text fits a note.

#include "platform/CalendarFile.h"
#include "platform/CalendarServer.h"
#include "platform/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace dayscape {

// A day's note as the sync compares it: the text and the colour.
struct NoteValue {
    std::string text;
    int colour = 0;
    bool operator==(const NoteValue&) const = default;
};

// "20270102@dayscape" and "20270102@dayscape.ics".
std::string OwnUid(Date day);
std::string OwnResourceName(Date day);

// The note an event's text makes: the summary, followed by the description when that says more
// than the summary; a description that begins with the summary stands alone. Blanks and line breaks
// at the end go, as a note cannot keep them.
std::string NoteFromEventText(std::string_view summary, std::string_view description);

// The colour a category names ("Grey" to "Magenta", as an export writes them, in any case); 0 for
// any other.
int ColourOfCategory(std::string_view category);

// The note as the event an export writes: first line as summary, the whole note as description,
// the colour's name as category.
AllDayEvent EventOfNote(Date day, const std::string& uid, const NoteValue& note);

// The note a resource's event stands for; nothing when the event is no note (not one whole day, or
// repeating, or a text longer than a note holds).
std::optional<NoteValue> NoteOfEvent(const ServerEvent& event);

} // namespace dayscape
