// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ical/IcalCalendarFile.h"

#include <libical/ical.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace dayscape {

namespace {

constexpr std::time_t SecondsPerDay = 24 * 60 * 60;
constexpr Date LastDay{9999, 12, 31};

struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

icaltimetype dateValue(Date day) {
    icaltimetype value = icaltime_null_date();
    value.year = day.year;
    value.month = day.month;
    value.day = day.day;
    return value;
}

Date dateOf(const std::tm& tm) { return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}; }

std::time_t utcMidnight(Date day) {
    return icaltime_as_timet_with_zone(dateValue(day), icaltimezone_get_utc_timezone());
}

// The moment libical gives an occurrence, as the instant it stands for: a time with a zone (UTC or
// a TZID) is a real instant; a floating time or a date is the same wall clock everywhere, and libical
// counts it as if it were UTC.
std::time_t instantOf(icaltimetype time) {
    return icaltime_as_timet_with_zone(time, time.zone ? time.zone : icaltimezone_get_utc_timezone());
}

struct Collector {
    Date from;
    Date to;
    std::vector<Occurrence>* out;
    std::map<std::string, std::set<std::time_t>> replaced; // uid -> starts that a RECURRENCE-ID overrides
    bool tooMany = false;

    void add(Date day, std::optional<int> minutes, const char* summary) {
        if (day < from || day > to)
            return;
        if (out->size() >= IcalCalendarFile::MaxOccurrences) {
            tooMany = true;
            return;
        }
        out->push_back({day, minutes, summary ? summary : ""});
    }
};

void collectOccurrence(icalcomponent* event, icaltime_span* span, void* data) {
    auto& collector = *static_cast<Collector*>(data);
    const icaltimetype start = icalcomponent_get_dtstart(event);
    const char* uid = icalcomponent_get_uid(event);
    const bool isOverride = !icaltime_is_null_time(icalcomponent_get_recurrenceid(event));
    if (!isOverride && uid) {
        const auto found = collector.replaced.find(uid);
        if (found != collector.replaced.end() && found->second.count(span->start))
            return;
    }
    const char* summary = icalcomponent_get_summary(event);
    std::tm tm{};
    if (icaltime_is_date(start)) {
        // All day: every day it covers, its end day not included.
        const std::time_t days = std::max<std::time_t>(1, (span->end - span->start) / SecondsPerDay);
        for (std::time_t d = 0; d < days && !collector.tooMany; ++d) {
            const std::time_t at = span->start + d * SecondsPerDay;
            gmtime_r(&at, &tm);
            collector.add(dateOf(tm), std::nullopt, summary);
        }
        return;
    }
    if (start.zone)
        localtime_r(&span->start, &tm);
    else
        gmtime_r(&span->start, &tm);
    collector.add(dateOf(tm), tm.tm_hour * 60 + tm.tm_min, summary);
}

double secondsPerStep(icalrecurrencetype_frequency frequency) {
    switch (frequency) {
    case ICAL_SECONDLY_RECURRENCE: return 1;
    case ICAL_MINUTELY_RECURRENCE: return 60;
    case ICAL_HOURLY_RECURRENCE: return 60 * 60;
    case ICAL_DAILY_RECURRENCE: return SecondsPerDay;
    case ICAL_WEEKLY_RECURRENCE: return 7 * SecondsPerDay;
    case ICAL_MONTHLY_RECURRENCE: return 28 * SecondsPerDay;
    default: return 365 * SecondsPerDay;
    }
}

enum class Steps { Fine, TooManyInTheRange, LeftOut };

// Whether libical can step through the repetitions from the event's first up to the range's end in
// reasonable time. When it cannot, a daily or rarer rule is stopped by a long range (a shorter one
// helps), and a rule of hours, minutes or seconds is of no use to a day's note anyway.
Steps stepsOf(icalcomponent* event, std::time_t rangeStart, std::time_t rangeEnd) {
    const std::time_t first = instantOf(icalcomponent_get_dtstart(event));
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        if (rule.count > 0 && rule.count <= IcalCalendarFile::MaxRepetitionSteps)
            continue;
        const double step = secondsPerStep(rule.freq) * std::max<short>(1, rule.interval);
        if (double(rangeEnd - first) / step <= IcalCalendarFile::MaxRepetitionSteps)
            continue;
        const bool withinADay = step < SecondsPerDay;
        const double inRange = double(rangeEnd - std::max(first, rangeStart)) / step;
        return !withinADay && inRange > double(IcalCalendarFile::MaxOccurrences) ? Steps::TooManyInTheRange
                                                                                 : Steps::LeftOut;
    }
    return Steps::Fine;
}

std::vector<icalcomponent*> calendarsOf(icalcomponent* root) {
    std::vector<icalcomponent*> calendars;
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
        calendars.push_back(root);
        return calendars;
    }
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
        calendars.push_back(c);
    return calendars;
}

std::vector<icalcomponent*> eventsOf(const std::vector<icalcomponent*>& calendars) {
    std::vector<icalcomponent*> events;
    for (icalcomponent* calendar : calendars) {
        for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            if (!icaltime_is_null_time(icalcomponent_get_dtstart(e)))
                events.push_back(e);
        }
    }
    return events;
}

} // namespace

std::string IcalCalendarFile::write(const std::vector<AllDayEvent>& events, std::size_t& leftOut) const {
    leftOut = 0;
    Component calendar(icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
                                           icalproperty_new_prodid(m_productId.c_str()),
                                           icalproperty_new_calscale("GREGORIAN"), static_cast<void*>(nullptr)));
    icaldurationtype oneDay = icaldurationtype_null_duration();
    oneDay.days = 1;
    const icaltimetype stamp = icaltime_from_timet_with_zone(m_now, 0, icaltimezone_get_utc_timezone());
    for (const AllDayEvent& note : events) {
        // libical writes no date after the year 3000.
        if (!icaltime_is_valid_time(dateValue(note.day))) {
            ++leftOut;
            continue;
        }
        icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(event, icalproperty_new_uid(note.uid.c_str()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
        icalcomponent_add_property(event, icalproperty_new_dtstart(dateValue(note.day)));
        // The end is the next day, not included. Without an end, an all-day event lasts its one day.
        const icaltimetype end = icaltime_add(dateValue(note.day), oneDay);
        if (icaltime_is_valid_time(end))
            icalcomponent_add_property(event, icalproperty_new_dtend(end));
        icalcomponent_add_property(event, icalproperty_new_summary(note.summary.c_str()));
        icalcomponent_add_property(event, icalproperty_new_description(note.description.c_str()));
        icalcomponent_add_property(event, icalproperty_new_categories(note.category.c_str()));
        // A note marks a day; it does not make the user busy.
        icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        icalcomponent_add_component(calendar.get(), event);
    }
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    std::string out = text ? text : "";
    icalmemory_free_buffer(text);
    return out;
}

std::optional<CalendarEvents> IcalCalendarFile::read(std::string_view text, Date from, Date to,
                                                     std::string& error) const {
    const std::string terminated(text);
    Component root(icalparser_parse_string(terminated.c_str()));
    const std::vector<icalcomponent*> calendars = root ? calendarsOf(root.get()) : std::vector<icalcomponent*>{};
    if (calendars.empty()) {
        error = "no iCalendar data (no BEGIN:VCALENDAR)";
        return std::nullopt;
    }
    CalendarEvents read;
    Collector collector{from, to, &read.occurrences, {}, false};
    const std::vector<icalcomponent*> events = eventsOf(calendars);
    for (icalcomponent* event : events) {
        icalproperty* recurrenceId = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
        const char* uid = icalcomponent_get_uid(event);
        // With the component, libical resolves the TZID of the repetition it replaces.
        if (recurrenceId && uid)
            collector.replaced[uid].insert(instantOf(icalproperty_get_datetime_with_component(recurrenceId, event)));
    }
    // A day either side, so that an event whose local date differs from its UTC date is still seen.
    const icaltimezone* utc = icaltimezone_get_utc_timezone();
    const icaltimetype start = icaltime_from_timet_with_zone(utcMidnight(from) - SecondsPerDay, 0, utc);
    // libical counts no further than the last second of 9999.
    const std::time_t last = utcMidnight(LastDay) + SecondsPerDay - 1;
    const icaltimetype end = icaltime_from_timet_with_zone(std::min(utcMidnight(to) + 2 * SecondsPerDay, last), 0, utc);
    for (icalcomponent* event : events) {
        // A cancelled event shows on no day; a cancelled repetition only takes its day from the series.
        if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
            continue;
        const Steps steps = stepsOf(event, instantOf(start), instantOf(end));
        if (steps == Steps::TooManyInTheRange) {
            collector.tooMany = true;
        } else if (steps == Steps::LeftOut) {
            ++read.leftOut;
            continue;
        } else {
            icalcomponent_foreach_recurrence(event, start, end, collectOccurrence, &collector);
        }
        if (collector.tooMany) {
            error = "more than " + std::to_string(MaxOccurrences) +
                    " events in the range; choose a shorter one with --from and --to";
            return std::nullopt;
        }
    }
    return read;
}

} // namespace dayscape
