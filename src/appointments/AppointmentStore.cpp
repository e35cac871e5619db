// SPDX-License-Identifier: GPL-3.0-or-later
#include "appointments/AppointmentStore.h"

#include "appointments/NoteEncoding.h"
#include "calendar/Dates.h"
#include "core/Types.h"

#include <algorithm>
#include <optional>

namespace dayscape {

namespace {

// Every reader asks for at most 255 characters, so an entry reads back as at most 254.
constexpr int AppointmentReadSize = 255;

void appendTwoDigits(std::string& out, int value) {
    if (value >= 0 && value < 10)
        out += '0';
    out += std::to_string(value);
}

// The day an eight-digit key names; nothing for any other key.
std::optional<Date> dayOfKey(std::string_view key) {
    if (key.size() != 8 || !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (char c : key.substr(at, length))
            value = value * 10 + (c - '0');
        return value;
    };
    const Date day{number(0, 4), number(4, 2), number(6, 2)};
    if (day.year < 1900 || day.month < 1 || day.month > 12 || !DayExists(day.year, day.month, day.day))
        return std::nullopt;
    return day;
}

// Colour + "/" + note, or the escaped form of NoteEncoding.h when the note holds line breaks.
std::string entryValue(int colourIndex, std::string_view note) {
    std::string value = std::to_string(colourIndex);
    if (NoteNeedsEscape(note)) {
        value += EscapedNoteSeparator;
        value += EscapeNote(note);
    } else {
        value += '/';
        value += note;
    }
    return value;
}

} // namespace

AppointmentEntry ParseAppointment(std::string_view entry) {
    AppointmentEntry parsed;
    if (!entry.empty() && entry.front() >= '0' && entry.front() <= '9')
        parsed.colourIndex = entry.front() - '0';
    if (entry.size() >= 3) {
        const std::string_view note = entry.substr(2);
        parsed.note = entry[1] == EscapedNoteSeparator ? UnescapeNote(note) : std::string(note);
    }
    return parsed;
}

std::string AppointmentStore::AppointmentKey(int year, int month, int day) {
    std::string key = std::to_string(year);
    appendTwoDigits(key, month);
    appendTwoDigits(key, day);
    return key;
}

std::string AppointmentStore::ReadAppointment(int year, int month, int day) const {
    return m_profile.readPrivate(AppointmentSection, AppointmentKey(year, month, day), "", AppointmentReadSize,
                                 m_state.settingsFile());
}

AppointmentStore::DayEntries AppointmentStore::ReadAllEntries() const {
    SectionRead read = m_profile.readSection(AppointmentSection, AppointmentReadSize, m_state.settingsFile());
    DayEntries days{{}, std::move(read.failure)};
    for (auto& [key, value] : read.entries) {
        if (const std::optional<Date> day = dayOfKey(key))
            days.entries.emplace_back(*day, std::move(value));
    }
    std::sort(days.entries.begin(), days.entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return days;
}

std::optional<AppointmentEntry> AppointmentStore::ReadNote(int year, int month, int day) const {
    const std::string entry = ReadAppointment(year, month, day);
    if (entry.empty())
        return std::nullopt;
    return ParseAppointment(entry);
}

bool AppointmentStore::WriteAppointment(int year, int month, int day, int colourIndex, std::string_view note) {
    const std::string value = entryValue(colourIndex, note);
    // A note longer than a read gives was opened cut to the read size: saved unchanged, it must keep
    // its end, so an entry that already reads as this value is not written at all.
    if (ReadAppointment(year, month, day) == value)
        return true;
    return m_profile.writePrivate(AppointmentSection, AppointmentKey(year, month, day), value, m_state.settingsFile());
}

bool AppointmentStore::WriteAppointments(const std::vector<AppointmentWrite>& writes) {
    // The entries only view their keys and values, so both are kept here until the write is done.
    std::vector<std::pair<std::string, std::string>> values;
    values.reserve(writes.size());
    for (const AppointmentWrite& w : writes)
        values.emplace_back(AppointmentKey(w.day.year, w.day.month, w.day.day), entryValue(w.colourIndex, w.note));
    std::vector<ProfileEntry> entries;
    entries.reserve(values.size());
    for (const auto& [key, value] : values)
        entries.push_back({AppointmentSection, key, value});
    return m_profile.writePrivateAll(entries, m_state.settingsFile());
}

} // namespace dayscape
