#include "appointments/AppointmentStore.h"

#include "appointments/NoteEncoding.h"
#include "core/Types.h"

namespace dayscape {

namespace {

// Every reader asks for at most 255 characters, so an entry reads back as at most 254.
constexpr int AppointmentReadSize = 255;

void appendTwoDigits(std::string& out, int value) {
    if (value >= 0 && value < 10)
        out += '0';
    out += std::to_string(value);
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

std::optional<AppointmentEntry> AppointmentStore::ReadNote(int year, int month, int day) const {
    const std::string entry = ReadAppointment(year, month, day);
    if (entry.empty())
        return std::nullopt;
    return ParseAppointment(entry);
}

bool AppointmentStore::WriteAppointment(int year, int month, int day, int colourIndex, std::string_view note) {
    std::string value = std::to_string(colourIndex);
    if (NoteNeedsEscape(note)) {
        value += EscapedNoteSeparator;
        value += EscapeNote(note);
    } else {
        value += '/';
        value += note;
    }
    return m_profile.writePrivate(AppointmentSection, AppointmentKey(year, month, day), value,
                                  m_state.settingsFile());
}

} // namespace dayscape
