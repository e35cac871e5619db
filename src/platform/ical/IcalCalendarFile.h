// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// iCalendar files through libical: its parser, its time zones (the file's own VTIMEZONE blocks, else
// the system's zoneinfo by name) and its recurrence rules, so no date arithmetic of iCalendar is
// written here. What is written here is the guard around libical: a text from anywhere (a file, a
// pipe, a server) is checked and cut into its components first, and libical is given one component
// at a time and no rule it could spend minutes on.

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
    // libical steps through every repetition from the first, also those before the range, and through
    // every step of a rule's frequency that its BY parts then reject: an event that would take more
    // steps than this (every second for years) is left out and counted.
    static constexpr double MaxRepetitionSteps = 500000;
    // The steps of all the events together, a few seconds of libical: a calendar that needs more is
    // refused rather than read for minutes. Real ones need far fewer: a weekly event of ten years is
    // 520 steps.
    static constexpr double MaxCalendarSteps = 2000000;
    // libical computes every change of clock of a zone from its rules' start (often 1601) to a few
    // years from now, at some microseconds each; real zones hold about a thousand.
    static constexpr double MaxZoneChanges = 200000;
    // A calendar names a zone per TZID its events use, a handful; libical slows down more than in
    // proportion with thousands of them.
    static constexpr std::size_t MaxZones = 1000;
    // The largest text read: calendars of many years are a few megabytes.
    static constexpr std::size_t MaxTextBytes = std::size_t{128} << 20;
    // libical holds each line of a component in a few hundred bytes and reads some of them in quadratic
    // time (many RDATE lines): an event of more lines is left out and counted, a zone refused.
    static constexpr std::size_t MaxComponentLines = 10000;
    // Real calendars nest three deep (a calendar, an event, its alarm); libical frees nested components
    // by recursion.
    static constexpr std::size_t MaxNesting = 16;

    // now: the time written as each event's DTSTAMP; productId: the calendar's PRODID.
    IcalCalendarFile(std::time_t now, std::string productId) : m_now(now), m_productId(std::move(productId)) {}

    std::string opening() const override;
    std::optional<std::string> event(const AllDayEvent& event) const override;
    std::string closing() const override;
    std::optional<CalendarEvents> read(std::string_view text, Date from, Date to, std::string& error) const override;

private:
    std::time_t m_now;
    std::string m_productId;
};

} // namespace dayscape
