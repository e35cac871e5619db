// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/Descriptions.h"

#include "calendar/Dates.h"
#include "calendar/Names.h"
#include "core/Types.h"

namespace dayscape {

namespace {

// Longer than every name, so the names come whole.
constexpr int WholeName = 20;

} // namespace

// The weekday is worked out from the date rather than passed in, so the two cannot disagree in the
// sentence.
std::string DateText(int languageCode, int year, int month, int day) {
    const std::string weekday = GetDay(languageCode, WeekdayOf(year, month, day), WholeName);
    const std::string monthName = GetMonth(languageCode, month, WholeName);
    const std::string number = std::to_string(day);
    if (languageCode == LANG_SPANISH)
        return weekday + " " + number + " de " + monthName + " de " + std::to_string(year);
    return weekday + " " + number + " " + monthName + " " + std::to_string(year);
}

std::string MonthText(int languageCode, int year, int month) {
    const std::string monthName = GetMonth(languageCode, month, WholeName);
    return monthName + (languageCode == LANG_SPANISH ? " de " : " ") + std::to_string(year);
}

std::string WeekText(int languageCode, int week) {
    // A code that is neither French nor Spanish gets the English word, the same fallback the day
    // and month names use.
    const char* word = languageCode == LANG_FRENCH ? "Semaine " : languageCode == LANG_SPANISH ? "Semana " : "Week ";
    return word + std::to_string(week);
}

std::string YearText(int languageCode, int year) {
    const char* word = languageCode == LANG_FRENCH ? "Année " : languageCode == LANG_SPANISH ? "Año " : "Year ";
    return word + std::to_string(year);
}

std::string NoteFieldName(int languageCode, int year, int month, int day) {
    const char* words = languageCode == LANG_FRENCH    ? "Note du "
                        : languageCode == LANG_SPANISH ? "Nota del "
                                                       : "Note for ";
    return words + DateText(languageCode, year, month, day);
}

// Turns each line break into one blank, whichever style it has: "a\r\nb" skips the '\r', turns the
// '\n' into a blank and gives "a b". Two breaks in a row give two blanks.
std::string OneLine(std::string_view note) {
    std::string line;
    // The result is never longer than the note, so one reservation is enough.
    line.reserve(note.size());
    for (std::size_t i = 0; i < note.size(); ++i) {
        const char c = note[i];
        // The length test keeps the look at the next character inside the view. A '\r' at the very
        // end therefore falls through and becomes a blank.
        if (c == '\r' && i + 1 < note.size() && note[i + 1] == '\n')
            continue;
        line += c == '\n' || c == '\r' ? ' ' : c;
    }
    return line;
}

std::string DayDescription(int languageCode, int year, int month, int day, std::string_view note) {
    std::string text = DateText(languageCode, year, month, day);
    const std::string line = OneLine(note);
    // A note made only of blanks and line breaks adds nothing, not even the comma: "\r\n " becomes
    // two blanks, and the description stays the bare date.
    if (line.find_first_not_of(' ') != std::string::npos)
        text += ", " + line;
    return text;
}

void DescribeDay(ControlRef control, int languageCode, int year, int month, int day, std::string_view note) {
    std::string name = DayDescription(languageCode, year, month, day, note);
    // The name is compared before it is moved from; afterwards its content must not be relied on.
    if (control->accessibleName != name)
        control.setAccessibleName(std::move(name));
    // The whole note, lines and all: the cell shows only its colour, a week row may cut it short.
    std::string tip = OneLine(note).find_first_not_of(' ') == std::string::npos ? std::string() : std::string(note);
    // The tip is empty for a blank note, so this also removes the tooltip left by a note the
    // control showed before.
    if (control->toolTip != tip)
        control.setToolTip(std::move(tip));
}

} // namespace dayscape
