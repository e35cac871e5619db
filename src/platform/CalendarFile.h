// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// iCalendar files: the notes written out as all-day events, and the events of other calendars read
// back as the days and times they fall on.

#include "platform/Date.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dayscape {

// One note as an event of its day.
struct AllDayEvent {
    Date day;
    std::string uid;         // the same for the same day at every export
    std::string summary;     // the note's first line
    std::string description; // the whole note
    std::string category;    // the note's colour
};

// One event on one day, as the user's clock shows it.
struct Occurrence {
    Date day;
    std::optional<int> minutes; // local start time after midnight; nothing for an all-day event
    std::string summary;
};

// What a calendar holds for a range of days.
struct CalendarEvents {
    std::vector<Occurrence> occurrences;
    int leftOut = 0; // events too large or repeating too often to be counted out, such as every second for years
};

class CalendarFile {
public:
    virtual ~CalendarFile() = default;
    // The text of a calendar in three pieces, so that a long one is written out as it is made instead
    // of held whole: the opening, each event (nothing for a day the format cannot carry), the closing.
    virtual std::string opening() const = 0;
    virtual std::optional<std::string> event(const AllDayEvent& event) const = 0;
    virtual std::string closing() const = 0;
    // The same pieces joined, for a calendar small enough to hold; leftOut counts the days left out.
    std::string write(const std::vector<AllDayEvent>& events, std::size_t& leftOut) const {
        leftOut = 0;
        std::string text = opening();
        for (const AllDayEvent& one : events) {
            if (std::optional<std::string> piece = event(one))
                text += *piece;
            else
                ++leftOut;
        }
        return text + closing();
    }
    // Every event of the calendar text on each day it falls on from..to (both included): all-day
    // events on each day they cover, timed ones on the local date they start, recurring ones once
    // per repetition. Any text ends in bounded time and memory: nothing when it is no calendar, is
    // cut off or would take too long to count out, and error then says why.
    virtual std::optional<CalendarEvents> read(std::string_view text, Date from, Date to, std::string& error) const = 0;
};

} // namespace dayscape
