// SPDX-License-Identifier: GPL-3.0-or-later
#include "appointments/NoteCommands.h"

#include "appointments/Editor.h"
#include "calendar/Dates.h"

#include <algorithm>
#include <charconv>

namespace dayscape {

namespace {

// Held as a signed int so that it compares directly with the int colour indexes: NoteOf and
// SetNote accept 0 to ColourCount - 1.
constexpr int ColourCount = static_cast<int>(NoteColours.size());

// The digit test comes first because from_chars alone would read "-5" as a number and stop quietly
// at the "x" of "12x". ParseIsoDate passes two or four characters, so the value always fits an
// int.
std::optional<int> digits(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Pads on the left and never cuts: 7 at width 2 gives "07", while 12345 at width 4 stays whole.
// The widths are compared before subtracting, since an unsigned difference below zero would wrap
// to a huge count.
void appendNumber(std::string& out, int value, std::size_t width) {
    const std::string text = std::to_string(value);
    out.append(width > text.size() ? width - text.size() : 0, '0');
    out += text;
}

} // namespace

std::optional<Date> ParseIsoDate(std::string_view text) {
    // The length test must stay first: it makes positions 4 and 7 and the substrings below valid.
    // It also refuses short forms such as "2026-1-5".
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto year = digits(text.substr(0, 4));
    const auto month = digits(text.substr(5, 2));
    const auto day = digits(text.substr(8, 2));
    if (!year || !month || !day || *month < 1 || *month > 12)
        return std::nullopt;
    const Date date{*year, *month, *day};
    // The range refuses 1899-12-31, and DayExists refuses days such as 2026-02-30.
    if (date < FirstNoteDay || date > LastNoteDay || !DayExists(date.year, date.month, date.day))
        return std::nullopt;
    return date;
}

std::string IsoDate(Date day) {
    std::string out;
    appendNumber(out, day.year, 4);
    out += '-';
    appendNumber(out, day.month, 2);
    out += '-';
    appendNumber(out, day.day, 2);
    return out;
}

// No upper limit is applied: the day after LastNoteDay is 1 January 10000, which ParseIsoDate
// would refuse.
Date NextDay(Date day) {
    if (day.day < DaysInMonth(day.year, day.month))
        return {day.year, day.month, day.day + 1};
    if (day.month < 12)
        return {day.year, day.month + 1, 1};
    return {day.year + 1, 1, 1};
}

std::optional<std::string> WhyNoteWouldNotReadBack(std::string_view note) {
    if (EncodedNoteLength(note) > MaxStoredNoteLength)
        return "the note is too long: at most " + std::to_string(MaxStoredNoteLength) +
               " characters are kept (each line break takes two)";
    // Only the last character counts. A note ending in a line feed passes, because its stored form
    // ends in the letter n of the escape and nothing is trimmed.
    if (!note.empty() && (note.back() == ' ' || note.back() == '\t'))
        return std::string("the note ends in a blank, which would not be kept");
    return std::nullopt;
}

namespace {

// A terminal takes the C0 controls, DEL and the C1 controls (U+0080 to U+009F, two bytes in UTF-8)
// as orders: ESC and CSI can recolour or rewrite what the user sees, BEL rings. Each is written as
// its code instead, \x1b or \u009b.
void appendControl(std::string& out, unsigned code) {
    static constexpr char Hex[] = "0123456789abcdef";
    out += code < 0x80 ? "\\x" : "\\u00";
    // Two hex digits, high half first: 0x1b gives 1 and b. The code must stay below 0x100, or the
    // first index would run past Hex.
    out += Hex[code >> 4];
    out += Hex[code & 0xf];
}

enum class Layout { OneLine, AsWritten };

std::string withControlsEscaped(std::string_view note, Layout layout) {
    std::string out;
    out.reserve(note.size());
    const bool oneLine = layout == Layout::OneLine;
    for (std::size_t i = 0; i < note.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test for codes
        // below 0x20, which would break every accented letter.
        const auto c = static_cast<unsigned char>(note[i]);
        // Doubling the backslash keeps a typed backslash and n apart from a real line feed in a
        // listing. AsWritten leaves it single.
        if (c == '\\' && oneLine)
            out += "\\\\";
        else if ((c == '\n' || c == '\t') && !oneLine)
            out += char(c);
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7f)
            appendControl(out, c);
        else if (const unsigned next = i + 1 < note.size() ? static_cast<unsigned char>(note[i + 1]) : 0;
                 c == 0xc2 && next >= 0x80 && next < 0xa0)
            appendControl(out, static_cast<unsigned char>(note[++i]));
        else
            out += char(c);
    }
    return out;
}

} // namespace

std::string ListedNote(std::string_view note) { return withControlsEscaped(note, Layout::OneLine); }

std::string PrintedNote(std::string_view note) { return withControlsEscaped(note, Layout::AsWritten); }

// A colour without text still counts as a note: "2/" gives colour 2 and an empty note. With an
// unknown digit, "7/" counts as no note, and "7/x" gives colour 0 with its text.
std::optional<DayNote> NoteOf(const AppointmentStore& store, Date day) {
    const std::string entry = store.ReadAppointment(day.year, day.month, day.day);
    if (entry.empty())
        return std::nullopt;
    AppointmentEntry parsed = ParseAppointment(entry);
    // A digit beyond the five colours comes only from a hand-edited file: the window shows no colour.
    const int colour = parsed.colourIndex < ColourCount ? parsed.colourIndex : 0;
    // An emptied day ("0/") looks like a day that never had a note, in every view and here.
    if (colour == 0 && parsed.note.empty())
        return std::nullopt;
    return DayNote{day, colour, std::move(parsed.note)};
}

std::vector<DayNote> NotesBetween(const AppointmentStore& store, Date from, Date to) {
    std::vector<DayNote> notes;
    for (const Date day : store.DaysWithEntries()) {
        // Tested before the entry is read, so days outside the range cost no read. If from is
        // after to, the list is empty.
        if (day < from || day > to)
            continue;
        if (std::optional<DayNote> note = NoteOf(store, day))
            notes.push_back(std::move(*note));
    }
    return notes;
}

std::string ListingLine(const DayNote& note) {
    return IsoDate(note.day) + '\t' + std::to_string(note.colourIndex) + '\t' + ListedNote(note.note);
}

SetOutcome SetNote(AppointmentStore& store, Date day, int colourIndex, std::string_view note) {
    // All checks run before the store is touched, so a refused note leaves the day as it was.
    if (colourIndex < 0 || colourIndex >= ColourCount)
        return {false, "the colour must be 0 to " + std::to_string(ColourCount - 1)};
    if (std::optional<std::string> why = WhyNoteWouldNotReadBack(note))
        return {false, std::move(*why)};
    // An empty refusal with saved false tells the caller that the write failed, not that the note
    // was refused.
    return {store.WriteAppointment(day.year, day.month, day.day, colourIndex, note), {}};
}

} // namespace dayscape
