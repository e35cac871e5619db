// SPDX-License-Identifier: GPL-3.0-or-later
#include "appointments/CalendarExchange.h"

#include "appointments/NoteCommands.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace dayscape {

namespace {

// The position in the array is the colour index stored with a note, so reordering these names
// changes the category that existing notes are exported under.
constexpr std::array<std::string_view, 5> ColourNames{"Grey", "Yellow", "Green", "Cyan", "Magenta"};

// Splits at '\n' and drops one '\r' before it, so "a\r\nb" gives "a" and "b". The loop also runs
// when start equals the size: an empty note gives one empty line, and a note ending in a line
// break gives an empty last line.
std::vector<std::string> linesOf(std::string_view note) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= note.size()) {
        std::size_t end = note.find('\n', start);
        if (end == note.npos)
            end = note.size();
        std::string_view line = note.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

// Skips leading empty lines, so a note that begins with a line break still gets a summary; the
// result is empty only when every line is.
std::string firstLine(std::string_view note) {
    for (std::string& line : linesOf(note)) {
        if (!line.empty())
            return std::move(line);
    }
    return {};
}

// One line of text: line breaks and tabs become blanks, blanks at either end go.
std::string oneLine(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    const auto first = out.find_first_not_of(' ');
    if (first == out.npos)
        return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// Right only for 0 to 99, as each digit is computed as a character of its own.
std::string twoDigits(int value) { return std::string(1, char('0' + value / 10)) + char('0' + value % 10); }

// Zero takes the plural: "0 days changed".
std::string counted(int count, std::string_view one, std::string_view many) {
    return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

} // namespace

std::vector<AllDayEvent> NotesAsEvents(const AppointmentStore& store) {
    std::vector<AllDayEvent> events;
    for (DayNote& note : NotesBetween(store, FirstNoteDay, LastNoteDay)) {
        AllDayEvent event;
        event.day = note.day;
        event.uid = AppointmentStore::AppointmentKey(note.day.year, note.day.month, note.day.day) + "@dayscape";
        // The summary has to be taken before the next statement moves the note's text away.
        event.summary = firstLine(note.note);
        event.description = std::move(note.note);
        event.category = std::string(ColourName(note.colourIndex));
        events.push_back(std::move(event));
    }
    return events;
}

std::string_view ColourName(int colourIndex) {
    if (colourIndex < 0 || colourIndex >= static_cast<int>(ColourNames.size()))
        return ColourNames[0];
    return ColourNames[static_cast<std::size_t>(colourIndex)];
}

// 605 minutes with "Dentist" gives "10:05 Dentist". A timed event without a summary keeps its time
// alone; an all-day one gives an empty line, which AddOccurrences counts as left out.
std::string OccurrenceLine(const Occurrence& occurrence) {
    const std::string summary = oneLine(occurrence.summary);
    if (!occurrence.minutes)
        return summary;
    const int minutes = *occurrence.minutes;
    std::string line = twoDigits(minutes / 60) + ':' + twoDigits(minutes % 60);
    return summary.empty() ? line : line + ' ' + summary;
}

ImportCount AddOccurrences(AppointmentStore& store, std::vector<Occurrence> occurrences) {
    // The loop below needs each day's occurrences side by side. An all-day event sorts as -1,
    // ahead of midnight at 0, and the stable sort keeps events of equal time in the order they
    // came.
    std::stable_sort(occurrences.begin(), occurrences.end(), [](const Occurrence& a, const Occurrence& b) {
        const int aTime = a.minutes.value_or(-1);
        const int bTime = b.minutes.value_or(-1);
        return a.day != b.day ? a.day < b.day : aTime < bTime;
    });
    ImportCount count;
    std::vector<AppointmentStore::AppointmentWrite> writes;
    for (auto first = occurrences.begin(); first != occurrences.end();) {
        const Date day = first->day;
        // The occurrence at first always matches its own day, so last lies at least one further on
        // and the outer loop advances.
        const auto last = std::find_if(first, occurrences.end(), [&](const Occurrence& o) { return o.day != day; });
        const AppointmentEntry entry = ParseAppointment(store.ReadAppointment(day.year, day.month, day.day));
        std::string note = entry.note;
        std::vector<std::string> lines = linesOf(note);
        int added = 0;
        for (auto o = first; o != last; ++o) {
            const std::string line = OccurrenceLine(*o);
            if (line.empty()) {
                ++count.eventsLeftOut;
                continue;
            }
            // Lines added in this run are in the list too, so two equal events of one import give
            // a single line. A repeat counts neither as added nor as left out.
            if (std::find(lines.begin(), lines.end(), line) != lines.end())
                continue;
            // Built apart from note, so a line that does not fit leaves the note as it was and a
            // shorter one after it can still be added.
            std::string longer = note.empty() ? line : note + '\n' + line;
            if (WhyNoteWouldNotReadBack(longer)) {
                ++count.eventsLeftOut;
                continue;
            }
            note = std::move(longer);
            lines.push_back(line);
            ++added;
        }
        if (added > 0) {
            // The day's existing colour is written back with the longer note; a day that gained no
            // line is not written.
            writes.push_back({day, entry.colourIndex, std::move(note)});
            count.eventsAdded += added;
        }
        first = last;
    }
    count.daysChanged = static_cast<int>(writes.size());
    // One change of the file for the whole import: quick on a large file, and never half done.
    if (!writes.empty() && !store.WriteAppointments(writes))
        return ImportCount{0, 0, count.eventsLeftOut, false};
    return count;
}

std::string ImportSummary(const ImportCount& count) {
    return counted(count.daysChanged, "day changed", "days changed") + ", " +
           counted(count.eventsAdded, "event added", "events added") + ", " +
           counted(count.eventsLeftOut, "event left out", "events left out");
}

} // namespace dayscape
