// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One note per day in the "Rendez Vous" section of the settings file: key YYYYMMDD, value
// colour digit + "/" + note text.

#include "calendar/NoteReader.h"
#include "core/MainState.h"
#include "core/Types.h"
#include "platform/Profile.h"

#include <string>
#include <string_view>
#include <vector>

namespace dayscape {

AppointmentEntry ParseAppointment(std::string_view entry);

class AppointmentStore final : public NoteReader {
public:
    // The store reads SettingsDir from the state at each access, as it is known only after start-up.
    AppointmentStore(ProfileService& profile, const MainState& state) : m_profile(profile), m_state(state) {}

    static std::string AppointmentKey(int year, int month, int day);
    // The entry text ("" when there is none), at most 254 characters.
    std::string ReadAppointment(int year, int month, int day) const;
    std::optional<AppointmentEntry> ReadNote(int year, int month, int day) const override;
    // Writes colour + "/" + note, or the escaped form of NoteEncoding.h when the note holds line
    // breaks. Returns false when the write failed.
    bool WriteAppointment(int year, int month, int day, int colourIndex, std::string_view note);
    struct AppointmentWrite {
        Date day;
        int colourIndex = 0;
        std::string note;
    };
    // Many days as one change of the file: all written, or none when it fails.
    bool WriteAppointments(const std::vector<AppointmentWrite>& writes);

    struct DayEntries {
        std::vector<std::pair<Date, std::string>> entries; // in date order, each as ReadAppointment gives it
        std::string failure; // why the settings file could not be read; "" when it was read or is absent
    };
    // The days that hold a key of their own, in date order, with their entries: every key of the
    // section that names a real day of 1900 to 9999, whatever its value, all read at once from one
    // whole version of the file.
    DayEntries ReadAllEntries() const;

    // It reads the window's state in place; a copy would keep reading the state it was made with.
    AppointmentStore(const AppointmentStore&) = delete;
    AppointmentStore& operator=(const AppointmentStore&) = delete;

private:
    ProfileService& m_profile;
    const MainState& m_state;
};

} // namespace dayscape
