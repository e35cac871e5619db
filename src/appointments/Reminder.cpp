// SPDX-License-Identifier: GPL-3.0-or-later
#include "appointments/Reminder.h"

#include "appointments/NoteCommands.h"
#include "calendar/Names.h"

#include <string_view>

namespace dayscape {

namespace {

// Builds one notification from the notes of today and tomorrow, worded in the user's language.
// MakeReminder reads both days through textOf, which passes over notes that have only a colour,
// and gives nothing when neither day has text. Otherwise the date of today becomes the summary,
// and each day found adds its labelled text to the body.
struct Labels {
    std::string_view today, tomorrow;
};

Labels labelsFor(int languageCode) {
    return InLanguage<Labels>(languageCode, {"Aujourd'hui", "Demain"}, {"Hoy", "Mañana"}, {"Today", "Tomorrow"});
}

std::optional<std::string> textOf(const AppointmentStore& store, Date day) {
    std::optional<DayNote> note = NoteOf(store, day);
    if (!note || note->note.empty())
        return std::nullopt;
    return std::move(note->note);
}

} // namespace

std::optional<Reminder> MakeReminder(const AppointmentStore& store, Date today, int languageCode) {
    const std::optional<std::string> now = textOf(store, today);
    // NextDay would leave the range of note days on the last one, so that day has no tomorrow.
    const std::optional<std::string> next = today < LastNoteDay ? textOf(store, NextDay(today)) : std::nullopt;
    if (!now && !next)
        return std::nullopt;
    const Labels labels = labelsFor(languageCode);
    Reminder reminder;
    reminder.summary =
        std::to_string(today.day) + ' ' + GetMonth(languageCode, today.month, 20) + ' ' + std::to_string(today.year);
    if (now)
        reminder.body = std::string(labels.today) + ": " + *now;
    if (next)
        reminder.body += (now ? "\n" : "") + std::string(labels.tomorrow) + ": " + *next;
    return reminder;
}

} // namespace dayscape
