// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the views read the day notes, without knowing where or how they are stored.

#include <optional>
#include <string>

namespace dayscape {

// The colour index and note of an entry as every reader takes them apart.
struct AppointmentEntry {
    int colourIndex = 0; // digit value of the first character, 0 when it is not a digit
    std::string note;    // from the third character on, unescaped when the separator marks it escaped
};

class NoteReader {
public:
    virtual ~NoteReader() = default;
    // The day's entry, taken apart; nullopt when the day has none (an empty value counts as none).
    virtual std::optional<AppointmentEntry> ReadNote(int year, int month, int day) const = 0;
};

} // namespace dayscape
