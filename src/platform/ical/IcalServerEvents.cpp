// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ical/IcalServerEvents.h"

#include "platform/ical/IcalCalendarFile.h"

#include <libical/ical.h>

#include <memory>

namespace dayscape {

namespace {

// Frees the whole component tree, so a Component must hold only a root; events and properties
// found inside it are borrowed pointers that end with it.
struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Returns null for text that is too large, holds a NUL or has a root other than a single
// VCALENDAR. The NUL check matters because libical reads a C string and would silently stop at the
// first one.
Component parsed(std::string_view text) {
    if (text.size() > IcalServerEvents::MaxResourceSize || text.find('\0') != text.npos)
        return nullptr;
    // A string_view need not end in a NUL, so the parser gets a copy that does.
    const std::string terminated(text);
    Component root(icalparser_parse_string(terminated.c_str()));
    if (root && icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT)
        return nullptr;
    return root;
}

int countOf(icalcomponent* calendar, icalcomponent_kind kind) { return icalcomponent_count_components(calendar, kind); }

bool has(icalcomponent* event, icalproperty_kind kind) {
    return icalcomponent_get_first_property(event, kind) != nullptr;
}

// The one VEVENT of the calendar, when it holds nothing else a sync must leave alone.
icalcomponent* onlyEvent(icalcomponent* calendar) {
    // Counts only direct children of the calendar. A series with one changed occurrence has two
    // VEVENTs and is turned down here.
    if (countOf(calendar, ICAL_VEVENT_COMPONENT) != 1 || countOf(calendar, ICAL_VTODO_COMPONENT) > 0 ||
        countOf(calendar, ICAL_VJOURNAL_COMPONENT) > 0)
        return nullptr;
    return icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
}

// True only for a plain all-day event: it doesn't repeat, replaces no occurrence of a series,
// isn't cancelled and starts on a valid date without a time.
bool coversOneDay(icalcomponent* event) {
    if (has(event, ICAL_RRULE_PROPERTY) || has(event, ICAL_RDATE_PROPERTY) || has(event, ICAL_RECURRENCEID_PROPERTY) ||
        icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
        return false;
    icalproperty* startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!startProperty)
        return false;
    const icaltimetype start = icalproperty_get_dtstart(startProperty);
    if (!icaltime_is_date(start) || !icaltime_is_valid_time(start))
        return false;
    icaldurationtype oneDay = icaldurationtype_null_duration();
    oneDay.days = 1;
    if (icalproperty* end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const icaltimetype last = icalproperty_get_dtend(end);
        // DTEND is exclusive: a start of 31 January needs an end of 1 February, and icaltime_add
        // carries the month over.
        return icaltime_is_date(last) && icaltime_compare_date_only(last, icaltime_add(start, oneDay)) == 0;
    }
    if (icalproperty* duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        const icaldurationtype length = icalproperty_get_duration(duration);
        return icaldurationtype_as_int(length) == icaldurationtype_as_int(oneDay);
    }
    // A date without an end or a duration is one day long.
    return true;
}

std::string textOf(const char* text) { return text ? text : ""; }

// Leaves exactly one property of this kind, however many there were. The event takes ownership of
// the new one; a removed one belongs to the caller, hence the free.
void replaceProperty(icalcomponent* event, icalproperty_kind kind, icalproperty* with) {
    while (icalproperty* old = icalcomponent_get_first_property(event, kind)) {
        icalcomponent_remove_property(event, old);
        icalproperty_free(old);
    }
    icalcomponent_add_property(event, with);
}

} // namespace

ServerEvent IcalServerEvents::read(std::string_view text) const {
    ServerEvent read;
    const Component calendar = parsed(text);
    icalcomponent* event = calendar ? onlyEvent(calendar.get()) : nullptr;
    if (!event)
        return read;
    // Set before the one-day check, so an event of another shape still reports its UID while its
    // kind stays at the default.
    const char* uid = icalcomponent_get_uid(event);
    read.uid = uid ? uid : "";
    if (!coversOneDay(event))
        return read;
    const icaltimetype start = icalcomponent_get_dtstart(event);
    read.kind = ServerEvent::Kind::OneDay;
    read.day = {start.year, start.month, start.day};
    read.summary = textOf(icalcomponent_get_summary(event));
    read.description = textOf(icalcomponent_get_description(event));
    if (icalproperty* category = icalcomponent_get_first_property(event, ICAL_CATEGORIES_PROPERTY)) {
        const char* name = icalproperty_get_categories(category);
        read.category = name ? name : "";
        // Keeps the first of several categories: "Work,Home" gives "Work", and without a comma the
        // whole name stays.
        read.category = read.category.substr(0, read.category.find(','));
    }
    return read;
}

// Edits the previous text in place when it holds a single usable event, and otherwise writes a new
// calendar. An empty result means the new event was left out.
std::string IcalServerEvents::write(const AllDayEvent& event, std::string_view previous) const {
    const Component calendar = previous.empty() ? nullptr : parsed(previous);
    icalcomponent* old = calendar ? onlyEvent(calendar.get()) : nullptr;
    if (!old) {
        std::size_t leftOut = 0;
        const std::string text = IcalCalendarFile(m_now, m_productId).write({event}, leftOut);
        return leftOut > 0 ? std::string() : text;
    }
    // Another client's event keeps everything it holds; only what the note says changes.
    replaceProperty(old, ICAL_SUMMARY_PROPERTY, icalproperty_new_summary(event.summary.c_str()));
    replaceProperty(old, ICAL_DESCRIPTION_PROPERTY, icalproperty_new_description(event.description.c_str()));
    replaceProperty(old, ICAL_CATEGORIES_PROPERTY, icalproperty_new_categories(event.category.c_str()));
    const icaltimetype stamp = icaltime_from_timet_with_zone(m_now, 0, icaltimezone_get_utc_timezone());
    replaceProperty(old, ICAL_DTSTAMP_PROPERTY, icalproperty_new_dtstamp(stamp));
    replaceProperty(old, ICAL_LASTMODIFIED_PROPERTY, icalproperty_new_lastmodified(stamp));
    icalproperty* sequence = icalcomponent_get_first_property(old, ICAL_SEQUENCE_PROPERTY);
    // Read before replaceProperty frees the old property. A sequence of 4 becomes 5; an event
    // without one gets 1.
    const int next = sequence ? icalproperty_get_sequence(sequence) + 1 : 1;
    replaceProperty(old, ICAL_SEQUENCE_PROPERTY, icalproperty_new_sequence(next));
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    std::string out = text ? text : "";
    // The _r variant hands its buffer to the caller, so it is freed once copied into out.
    icalmemory_free_buffer(text);
    return out;
}

} // namespace dayscape
