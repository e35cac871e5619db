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
    int leftOut = 0; // events that repeat too often to be counted out, such as every second for years
};

class CalendarFile {
public:
    virtual ~CalendarFile() = default;
    // The text of a calendar that holds the events; leftOut counts those of days the format cannot
    // carry.
    virtual std::string write(const std::vector<AllDayEvent>& events, std::size_t& leftOut) const = 0;
    // Every event of the calendar text on each day it falls on from..to (both included): all-day
    // events on each day they cover, timed ones on the local date they start, recurring ones once
    // per repetition. Nothing when the text is no calendar; error then says why.
    virtual std::optional<CalendarEvents> read(std::string_view text, Date from, Date to, std::string& error) const = 0;
};

} // namespace dayscape
