// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/NoteEvents.h"

#include "appointments/AppointmentStore.h"
#include "appointments/CalendarExchange.h"
#include "appointments/NoteCommands.h"
#include "core/Ascii.h"
#include "core/Types.h"

namespace dayscape {

namespace {

// Translates between a day's note and the texts of an all-day calendar event. EventOfNote passes
// on the note's first non-empty line as well as its whole text, and NoteOfEvent goes the other way
// through NoteFromEventText, which avoids repeating a title the description already starts with.
// Colours travel as category names.
std::string_view withoutTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return end == text.npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string_view withoutLeadingBlanks(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    return start == text.npos ? std::string_view{} : text.substr(start);
}

std::string firstLine(std::string_view note) {
    std::size_t start = 0;
    // For "\r\nMilk\nEggs" the first pass leaves an empty line once the "\r" is gone, and the
    // second returns "Milk". After the last line, start becomes size + 1 and ends the loop.
    while (start <= note.size()) {
        std::size_t end = note.find('\n', start);
        if (end == note.npos)
            end = note.size();
        std::string_view line = note.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            return std::string(line);
        start = end + 1;
    }
    return {};
}

} // namespace

std::string OwnUid(Date day) { return AppointmentStore::AppointmentKey(day.year, day.month, day.day) + "@dayscape"; }

std::string OwnResourceName(Date day) { return OwnUid(day) + ".ics"; }

// "Dentist" with "Dentist\n10:30" gives the description alone; with "Bring card" it gives
// "Dentist\nBring card". Leading blanks are ignored for the comparison but stay in the result.
std::string NoteFromEventText(std::string_view summary, std::string_view description) {
    const std::string_view title = withoutTrailingBlanks(summary);
    const std::string_view body = withoutTrailingBlanks(description);
    if (body.empty() || body == title)
        return std::string(title);
    if (title.empty() || withoutLeadingBlanks(body).starts_with(title))
        return std::string(body);
    return std::string(title) + '\n' + std::string(body);
}

int ColourOfCategory(std::string_view category) {
    const std::string wanted = ascii::lower(category);
    for (int colour = 0; colour < static_cast<int>(NoteColours.size()); ++colour) {
        if (wanted == ascii::lower(ColourName(colour)))
            return colour;
    }
    // An unknown or missing category falls back to colour 0 and does not reject the event.
    return 0;
}

AllDayEvent EventOfNote(Date day, const std::string& uid, const NoteValue& note) {
    return {day, uid, firstLine(note.text), note.text, std::string(ColourName(note.colour))};
}

std::optional<NoteValue> NoteOfEvent(const ServerEvent& event) {
    if (event.kind != ServerEvent::Kind::OneDay)
        return std::nullopt;
    NoteValue note{NoteFromEventText(event.summary, event.description), ColourOfCategory(event.category)};
    // Empty notes, and texts for which WhyNoteWouldNotReadBack reports a reason, yield no note.
    if (note.text.empty() || WhyNoteWouldNotReadBack(note.text))
        return std::nullopt;
    return note;
}

} // namespace dayscape
