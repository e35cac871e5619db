// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// iCalendar files through libical: its parser, its time zones (the file's own VTIMEZONE blocks, else
// the system's zoneinfo by name) and its recurrence rules, so no date arithmetic of iCalendar is
// written here.

#include "platform/CalendarFile.h"

#include <cstddef>
#include <ctime>
#include <string>

namespace dayscape {

class IcalCalendarFile final : public CalendarFile {
public:
    // A recurring event with no end could fill a long range with millions of days; a read stops with an
    // error beyond this many occurrences.
    static constexpr std::size_t MaxOccurrences = 100000;
    // libical steps through every repetition from the first, also those before the range: a rule that
    // would take more steps than this to pass the range (every second for years) is not expanded.
    static constexpr double MaxRepetitionSteps = 500000;

    // now: the time written as each event's DTSTAMP; productId: the calendar's PRODID.
    IcalCalendarFile(std::time_t now, std::string productId) : m_now(now), m_productId(std::move(productId)) {}

    std::string write(const std::vector<AllDayEvent>& events, std::size_t& leftOut) const override;
    std::optional<CalendarEvents> read(std::string_view text, Date from, Date to, std::string& error) const override;

private:
    std::time_t m_now;
    std::string m_productId;
};

} // namespace dayscape
