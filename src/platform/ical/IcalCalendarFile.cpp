// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ical/IcalCalendarFile.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace dayscape {

namespace {

constexpr std::time_t SecondsPerDay = 24 * 60 * 60;
constexpr Date LastDay{9999, 12, 31};
// libical reads a long line in quadratic time and holds its value several times over. A longer line
// that says nothing of an event's days (an attachment, a formatted description) is left out of what
// libical sees; an event whose days or summary take a longer line is left out.
constexpr std::size_t MaxLineBytes = 64 * 1024;
constexpr std::string_view PropertiesRead[] = {"DTSTART", "DTEND",         "DURATION",  "RRULE",   "RDATE",
                                               "EXDATE",  "RECURRENCE-ID", "UID",       "SUMMARY", "STATUS",
                                               "TZID",    "TZOFFSETFROM",  "TZOFFSETTO"};
// Real zones change their clock twice a year; a rule that changes it more often than monthly only
// makes libical compute changes without end.
constexpr int MaxZoneChangesPerYear = 12;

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

// Days counted from 1970-01-01, by the civil calendar.
long long dayNumber(Date day) {
    using namespace std::chrono;
    return sys_days(year_month_day(year(day.year), month(unsigned(day.month)), std::chrono::day(unsigned(day.day))))
        .time_since_epoch()
        .count();
}

long long dayNumber(std::time_t instant) {
    return instant >= 0 ? instant / SecondsPerDay : -((-instant + SecondsPerDay - 1) / SecondsPerDay);
}

Date dayOfNumber(long long number) {
    using namespace std::chrono;
    const year_month_day day{sys_days(days(number))};
    return {int(day.year()), int(unsigned(day.month())), int(unsigned(day.day()))};
}

std::time_t utcMidnight(Date day) { return static_cast<std::time_t>(dayNumber(day)) * SecondsPerDay; }

// The moment libical gives an occurrence, as the instant it stands for: a time with a zone (UTC or
// a TZID) is a real instant; a floating time or a date is the same wall clock everywhere, and libical
// counts it as if it were UTC.
std::time_t instantOf(icaltimetype time) {
    return icaltime_as_timet_with_zone(time, time.zone ? time.zone : icaltimezone_get_utc_timezone());
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && upper(text.substr(0, prefix.size())) == prefix;
}

std::string quoted(std::string_view text) {
    constexpr std::size_t Shown = 40;
    std::string out;
    for (const char c : text.substr(0, Shown))
        out += std::isprint(static_cast<unsigned char>(c)) || (c & 0x80) ? c : '?';
    return "'" + out + (text.size() > Shown ? "...'" : "'");
}

// ---- The text cut into components ---------------------------------------------------------------

// One component directly inside a VCALENDAR, as its bytes in the text.
struct Block {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t line = 0;   // where it begins, counted from 1
    std::size_t lines = 0;  // its content lines, a folded line counted once
    bool tooLarge = false;  // a line libical is not given is one it needs
    bool overrides = false; // holds a RECURRENCE-ID of its own
};

struct CalendarBlocks {
    std::vector<Block> zones;
    std::vector<Block> events;
    std::vector<std::pair<std::size_t, std::size_t>> dropped; // long lines libical is not given, in order
};

// The property a line names, up to its parameters or value.
std::string propertyName(std::string_view head) { return upper(head.substr(0, head.find_first_of(":;"))); }

std::string lineWord(std::size_t line) { return "line " + std::to_string(line); }

// The first bytes of a logical line with its folds undone: enough to see a BEGIN or END.
std::string unfoldedStart(std::string_view line) {
    constexpr std::size_t Enough = 128;
    std::string out;
    for (std::size_t i = 0; i < line.size() && out.size() < Enough; ++i) {
        const char c = line[i];
        if (c == '\r')
            continue;
        if (c == '\n') {
            if (i + 1 < line.size() && (line[i + 1] == ' ' || line[i + 1] == '\t')) {
                ++i;
                continue;
            }
            break;
        }
        out += c;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t'))
        out.pop_back();
    return out;
}

// The calendars of the text and their components, or why the text is none: the structure is checked
// here, line by line, so that a text cut short, holding a NUL or nesting without end is named for
// what it is instead of reaching libical.
std::optional<std::vector<CalendarBlocks>> blocksOf(std::string_view text, std::string& error) {
    if (text.size() > IcalCalendarFile::MaxTextBytes) {
        error = "larger than " + std::to_string(IcalCalendarFile::MaxTextBytes >> 20) + " MB, more than any calendar";
        return std::nullopt;
    }
    if (const std::size_t nul = text.find('\0'); nul != text.npos) {
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n');
        error = "a NUL byte on " + lineWord(static_cast<std::size_t>(line)) + ": iCalendar is text and holds none";
        return std::nullopt;
    }
    std::vector<CalendarBlocks> calendars;
    struct Open {
        std::string name;
        std::size_t line;
    };
    std::vector<Open> open;
    Block block;
    bool blockIsEvent = false;
    bool blockIsZone = false;
    std::size_t pos = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; // a byte-order mark some programs write
    std::size_t lineNumber = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const std::size_t first = ++lineNumber;
        do {
            const std::size_t eol = text.find('\n', pos);
            if (pos != start)
                ++lineNumber;
            pos = eol == text.npos ? text.size() : eol + 1;
        } while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'));
        const std::string head = unfoldedStart(text.substr(start, pos - start));
        const bool inBlock = open.size() >= 2;
        if (startsWithNoCase(head, "BEGIN:")) {
            std::string name = upper(head.substr(6));
            if (open.empty() && name != "VCALENDAR") {
                error = lineWord(first) + " begins " + quoted(name) + " outside any VCALENDAR";
                return std::nullopt;
            }
            open.push_back({std::move(name), first});
            if (open.size() > IcalCalendarFile::MaxNesting) {
                error = "components nested more than " + std::to_string(IcalCalendarFile::MaxNesting) + " deep on " +
                        lineWord(first);
                return std::nullopt;
            }
            if (open.size() == 1)
                calendars.emplace_back();
            if (open.size() == 2) {
                block = Block{start, 0, first, 0, false, false};
                blockIsEvent = open.back().name == "VEVENT";
                blockIsZone = open.back().name == "VTIMEZONE";
            }
        } else if (startsWithNoCase(head, "END:")) {
            const std::string name = upper(head.substr(4));
            if (open.empty()) {
                error = lineWord(first) + " ends " + quoted(name) + ", which was never begun";
                return std::nullopt;
            }
            if (name != open.back().name) {
                error = lineWord(first) + " ends " + quoted(name) + " where " + open.back().name + " of " +
                        lineWord(open.back().line) + " should end";
                return std::nullopt;
            }
            open.pop_back();
            if (open.size() == 1) {
                block.end = pos;
                if (blockIsEvent)
                    calendars.back().events.push_back(block);
                else if (blockIsZone)
                    calendars.back().zones.push_back(block);
            }
        } else if (open.empty() && !head.empty() && calendars.empty()) {
            error =
                "no iCalendar data: " + lineWord(first) + " is " + quoted(head) + " where BEGIN:VCALENDAR should be";
            return std::nullopt;
        } else if (open.size() == 2 && startsWithNoCase(head, "RECURRENCE-ID")) {
            block.overrides = true;
        }
        if (inBlock && open.size() >= 2) {
            ++block.lines;
            if (pos - start > MaxLineBytes) {
                const std::string name = propertyName(head);
                if (std::find(std::begin(PropertiesRead), std::end(PropertiesRead), name) != std::end(PropertiesRead))
                    block.tooLarge = true;
                else
                    calendars.back().dropped.emplace_back(start, pos);
            }
        }
    }
    if (!open.empty()) {
        error = "the text ends inside the " + open.back().name + " begun on " + lineWord(open.back().line) +
                ", before END:VCALENDAR: it looks cut off";
        return std::nullopt;
    }
    if (calendars.empty()) {
        error = "no iCalendar data (no BEGIN:VCALENDAR)";
        return std::nullopt;
    }
    return calendars;
}

// The block's bytes as libical takes them, without the long lines it is not given.
std::string blockText(std::string_view text, const CalendarBlocks& blocks, const Block& block) {
    std::string out;
    std::size_t at = block.begin;
    auto dropped = std::lower_bound(blocks.dropped.begin(), blocks.dropped.end(), std::pair{block.begin, block.begin});
    for (; dropped != blocks.dropped.end() && dropped->first < block.end; ++dropped) {
        out.append(text.substr(at, dropped->first - at));
        at = dropped->second;
    }
    return out.append(text.substr(at, block.end - at));
}

Component parsed(std::string_view text, const CalendarBlocks& blocks, const Block& block, icalcomponent_kind kind) {
    const std::string bytes = blockText(text, blocks, block);
    Component component(icalparser_parse_string(bytes.c_str()));
    if (component && icalcomponent_isa(component.get()) != kind)
        component.reset();
    return component;
}

// ---- Rules and how long libical takes over them ---------------------------------------------------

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

bool hasByParts(const icalrecurrencetype& rule) {
    const short* parts[] = {rule.by_second,   rule.by_minute,  rule.by_hour,  rule.by_day,    rule.by_month_day,
                            rule.by_year_day, rule.by_week_no, rule.by_month, rule.by_set_pos};
    return std::any_of(std::begin(parts), std::end(parts),
                       [](const short* part) { return part[0] != ICAL_RECURRENCE_ARRAY_MAX; });
}

struct RuleWalk {
    bool walkable = true;
    double steps = 0; // the steps of the frequency up to the end, each one a call libical makes
};

// The steps libical takes from `first` to `last` through the rule: with BY parts it may reject every
// step and never yield, so only the frequency bounds its work; without, each step is a repetition and
// the COUNT bounds it too.
RuleWalk walkOf(const icalrecurrencetype& rule, std::time_t first, std::time_t last) {
    const double step = secondsPerStep(rule.freq) * std::max<short>(1, rule.interval);
    const double steps = std::max(0.0, double(last - first) / step);
    if (steps <= IcalCalendarFile::MaxRepetitionSteps)
        return {true, steps};
    if (!hasByParts(rule) && rule.count > 0 && rule.count <= IcalCalendarFile::MaxRepetitionSteps)
        return {true, 0};
    return {false, steps};
}

// The rule with its UNTIL brought to `last` when it ends later or never: libical then stops there even
// when the BY parts reject every step. A COUNT still counts from the first repetition.
icalrecurrencetype endingBy(icalrecurrencetype rule, std::time_t last, bool isDate) {
    if (icaltime_is_null_time(rule.until) || instantOf(rule.until) > last)
        rule.until = icaltime_from_timet_with_zone(last, isDate ? 1 : 0, icaltimezone_get_utc_timezone());
    return rule;
}

struct IteratorFree {
    void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
};
using Iterator = std::unique_ptr<icalrecur_iterator, IteratorFree>;

// Whether libical can expand a zone's rules in reasonable time; why not when it cannot. changes: about
// how many changes of clock libical will compute for the zone, which expands its rules from their
// start to a few years after the present and keeps the last offset after that.
std::optional<std::string> whyZoneIsRefused(icalcomponent* zone, double& changes) {
    constexpr double SecondsPerYear = 365.25 * SecondsPerDay;
    const std::time_t expandedTo = utcMidnight({2100, 1, 1});
    icalproperty* tzid = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY);
    const std::string name = quoted(tzid && icalproperty_get_tzid(tzid) ? icalproperty_get_tzid(tzid) : "");
    for (icalcomponent* observance = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); observance;
         observance = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        const icaltimetype start = icalcomponent_get_dtstart(observance);
        for (icalproperty* p = icalcomponent_get_first_property(observance, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(observance, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype rule = icalproperty_get_rrule(p);
            if (rule.freq != ICAL_YEARLY_RECURRENCE && rule.freq != ICAL_MONTHLY_RECURRENCE)
                return "the time zone " + name + " repeats its change of clock more often than monthly";
            if (icaltime_is_null_time(start))
                continue;
            // Two years of its changes, counted one by one up to the most a real zone could make.
            Iterator first(icalrecur_iterator_new(rule, start));
            if (!first)
                continue;
            const std::time_t twoYears = instantOf(start) + 2 * 366 * SecondsPerDay;
            int count = 0;
            for (icaltimetype t = icalrecur_iterator_next(first.get()); !icaltime_is_null_time(t);
                 t = icalrecur_iterator_next(first.get())) {
                if (instantOf(t) > twoYears)
                    break;
                if (++count > 2 * MaxZoneChangesPerYear)
                    return "the time zone " + name + " changes its clock more than " +
                           std::to_string(MaxZoneChangesPerYear) + " times a year";
            }
            const std::time_t last =
                icaltime_is_null_time(rule.until) ? expandedTo : std::min(expandedTo, instantOf(rule.until));
            changes += std::max(1.0, count / 2.0) * std::max(1.0, double(last - instantOf(start)) / SecondsPerYear);
        }
        changes += double(icalcomponent_count_properties(observance, ICAL_RDATE_PROPERTY));
    }
    return std::nullopt;
}

// ---- Events counted out day by day --------------------------------------------------------------

struct Range {
    Date from;
    Date to;
    long long firstDay; // from and to as day numbers
    long long lastDay;
    std::time_t start; // a day either side, so that an event whose local date differs from its UTC
    std::time_t end;   // date is still seen
};

const icaltimezone* zoneOfParameter(icalproperty* property, icalcomponent* event) {
    icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char* tzid = parameter ? icalparameter_get_tzid(parameter) : nullptr;
    if (!tzid)
        return nullptr;
    icalcomponent* calendar = icalcomponent_get_parent(event);
    if (icaltimezone* own = calendar ? icalcomponent_get_timezone(calendar, tzid) : nullptr)
        return own;
    if (icaltimezone* known = icaltimezone_get_builtin_timezone_from_tzid(tzid))
        return known;
    return icaltimezone_get_builtin_timezone(tzid);
}

class Reader {
public:
    Reader(Range range, CalendarEvents& out, std::string& error) : m_range(range), m_out(out), m_error(error) {}

    // Notes the repetition that an event with a RECURRENCE-ID replaces, before any event is counted out.
    void noteOverride(icalcomponent* event) {
        icalproperty* recurrenceId = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
        const char* uid = icalcomponent_get_uid(event);
        // With the component, libical resolves the TZID of the repetition it replaces.
        if (recurrenceId && uid)
            m_replaced[uid].insert(instantOf(icalproperty_get_datetime_with_component(recurrenceId, event)));
    }

    void leaveOut() { ++m_out.leftOut; }

    // Counts the changes of clock libical will compute for the calendar's zones, each dearer than a
    // repetition; false when the calendar is to be refused.
    bool addZoneChanges(double changes) {
        m_zoneChanges += changes;
        if (m_zoneChanges <= IcalCalendarFile::MaxZoneChanges)
            return true;
        m_error = "its time zones hold more than " + std::to_string(long(IcalCalendarFile::MaxZoneChanges)) +
                  " changes of clock";
        return false;
    }

    // Adds the event's days; false when the calendar is to be refused (m_error says why).
    bool add(icalcomponent* event);

private:
    struct Instance {
        std::time_t start;
        bool zoned;
    };

    bool spend(double steps) {
        m_spent += steps;
        if (m_spent <= IcalCalendarFile::MaxCalendarSteps)
            return true;
        m_error = "its repeating events take more than " + std::to_string(long(IcalCalendarFile::MaxCalendarSteps)) +
                  " steps to count out from their first day to the range's end; an earlier --to may help";
        return false;
    }

    bool tooMany() {
        m_error = "more than " + std::to_string(IcalCalendarFile::MaxOccurrences) +
                  " events in the range; choose a shorter one with --from and --to";
        return false;
    }

    enum class Walk { Done, LeftOut, Refused };
    Walk walkRules(icalcomponent* event, icaltimetype start, std::time_t length, std::vector<Instance>& out,
                   double& steps);
    bool emit(const std::vector<Instance>& instances, const std::set<std::time_t>& skipped, bool allDay,
              std::time_t length, const char* summary);

    Range m_range;
    CalendarEvents& m_out;
    std::string& m_error;
    std::map<std::string, std::set<std::time_t>> m_replaced; // uid -> starts that a RECURRENCE-ID overrides
    double m_spent = 0;
    double m_zoneChanges = 0;
};

// The repetitions of the event's RRULEs up to the range's end, each one counted against the guards.
Reader::Walk Reader::walkRules(icalcomponent* event, icaltimetype start, std::time_t length, std::vector<Instance>& out,
                               double& steps) {
    const std::time_t first = instantOf(start);
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        const RuleWalk walk = walkOf(rule, first, m_range.end);
        if (!walk.walkable) {
            // A daily or rarer rule stopped by a long range can be read with a shorter one; a rule of
            // hours, minutes or seconds is of no use to a day's note anyway.
            const double step = secondsPerStep(rule.freq) * std::max<short>(1, rule.interval);
            const double inRange = double(m_range.end - std::max(first, m_range.start)) / step;
            if (step >= SecondsPerDay && inRange > double(IcalCalendarFile::MaxOccurrences))
                return tooMany(), Walk::Refused;
            return Walk::LeftOut;
        }
        if (!spend(walk.steps))
            return Walk::Refused;
        Iterator repetitions(icalrecur_iterator_new(endingBy(rule, m_range.end, start.is_date), start));
        if (!repetitions)
            continue;
        for (icaltimetype t = icalrecur_iterator_next(repetitions.get()); !icaltime_is_null_time(t);
             t = icalrecur_iterator_next(repetitions.get())) {
            // Every repetition counts, those of BYHOUR, BYMINUTE and BYSECOND lists as much as the others.
            if (++steps > IcalCalendarFile::MaxRepetitionSteps)
                return Walk::LeftOut;
            if (!spend(1))
                return Walk::Refused;
            t.zone = start.zone;
            const std::time_t at = instantOf(t);
            if (at > m_range.end)
                break;
            // Only what may reach into the range is kept, however many came before it.
            if (at + std::max(length, SecondsPerDay) < m_range.start)
                continue;
            out.push_back({at, start.zone != nullptr});
        }
    }
    return Walk::Done;
}

bool Reader::add(icalcomponent* event) {
    // A cancelled event shows on no day; a cancelled repetition only takes its day from the series.
    if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
        return true;
    const icaltimetype start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(start))
        return true;
    const bool allDay = start.is_date != 0;
    const std::time_t first = instantOf(start);
    const icaltimetype end = icalcomponent_get_dtend(event);
    const std::time_t length = icaltime_is_null_time(end) ? (allDay ? SecondsPerDay : 0) : instantOf(end) - first;

    std::vector<Instance> instances{{first, start.zone != nullptr}};
    double steps = 0;
    switch (walkRules(event, start, length, instances, steps)) {
    case Walk::Done: break;
    case Walk::LeftOut: leaveOut(); return true;
    case Walk::Refused: return false;
    }
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
        icaltimetype t = icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
        if (icaltime_is_null_time(t))
            continue;
        if (const icaltimezone* zone = zoneOfParameter(p, event))
            t.zone = zone;
        if (!spend(1))
            return false;
        instances.push_back({instantOf(t), t.zone != nullptr});
    }

    // What EXDATE takes out and what an override of the same uid replaces, looked up by instant: libical
    // looks through every EXDATE again for each repetition, which many RDATE lines make quadratic.
    std::set<std::time_t> skipped;
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
        skipped.insert(instantOf(icalproperty_get_datetime_with_component(p, event)));
    const char* uid = icalcomponent_get_uid(event);
    const bool isOverride = !icaltime_is_null_time(icalcomponent_get_recurrenceid(event));
    if (!isOverride && uid) {
        if (const auto found = m_replaced.find(uid); found != m_replaced.end())
            skipped.insert(found->second.begin(), found->second.end());
    }
    return emit(instances, skipped, allDay, length, icalcomponent_get_summary(event));
}

// Each day of the range the event's repetitions meet, once: an all-day event on every day it covers
// (only those of the range are walked, however long it lasts), a timed one on its local date.
bool Reader::emit(const std::vector<Instance>& instances, const std::set<std::time_t>& skipped, bool allDay,
                  std::time_t length, const char* summary) {
    const std::string text = summary ? summary : "";
    const auto add = [&](Date day, std::optional<int> minutes) {
        if (day < m_range.from || day > m_range.to)
            return true;
        if (m_out.occurrences.size() >= IcalCalendarFile::MaxOccurrences)
            return tooMany();
        m_out.occurrences.push_back({day, minutes, text});
        return true;
    };
    if (allDay) {
        // All day: every day it covers, its end day not included.
        const long long days = std::max<long long>(1, length / SecondsPerDay);
        std::vector<std::pair<long long, long long>> spans;
        for (const Instance& i : instances) {
            if (skipped.count(i.start))
                continue;
            const long long firstDay = std::max(dayNumber(i.start), m_range.firstDay);
            const long long lastDay = std::min(dayNumber(i.start) + days - 1, m_range.lastDay);
            if (firstDay <= lastDay)
                spans.emplace_back(firstDay, lastDay);
        }
        std::sort(spans.begin(), spans.end());
        long long next = std::numeric_limits<long long>::min();
        for (const auto& [firstDay, lastDay] : spans) {
            for (long long d = std::max(firstDay, next); d <= lastDay; ++d) {
                if (!add(dayOfNumber(d), std::nullopt))
                    return false;
            }
            next = std::max(next, lastDay + 1);
        }
        return true;
    }
    std::vector<std::pair<Date, int>> times;
    for (const Instance& i : instances) {
        if (skipped.count(i.start) || i.start < m_range.start)
            continue;
        std::tm tm{};
        if (i.zoned)
            localtime_r(&i.start, &tm);
        else
            gmtime_r(&i.start, &tm);
        times.emplace_back(dateOf(tm), tm.tm_hour * 60 + tm.tm_min);
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    for (const auto& [day, minutes] : times) {
        if (!add(day, minutes))
            return false;
    }
    return true;
}

// ---- Text written for other calendars -----------------------------------------------------------

// A TEXT value holds no control character but the tab: a lone CR is the line break it stands for,
// and each other control character is written as its visible picture (U+2400 on), so nothing the
// note holds is lost or breaks the file.
std::string textValue(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                continue;
            out += '\n';
        } else if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
            const unsigned picture = c == 0x7F ? 0x2421 : 0x2400 + c;
            out += static_cast<char>(0xE0 | (picture >> 12));
            out += static_cast<char>(0x80 | ((picture >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (picture & 0x3F));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string textOf(icalcomponent* component) {
    char* text = icalcomponent_as_ical_string_r(component);
    std::string out = text ? text : "";
    icalmemory_free_buffer(text);
    return out;
}

constexpr std::string_view CalendarEnd = "END:VCALENDAR\r\n";

} // namespace

std::string IcalCalendarFile::opening() const {
    Component calendar(icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
                                           icalproperty_new_prodid(m_productId.c_str()),
                                           icalproperty_new_calscale("GREGORIAN"), static_cast<void*>(nullptr)));
    std::string text = textOf(calendar.get());
    // libical writes the calendar whole; its events go before its end.
    if (text.size() >= CalendarEnd.size() &&
        text.compare(text.size() - CalendarEnd.size(), text.npos, CalendarEnd) == 0)
        text.resize(text.size() - CalendarEnd.size());
    return text;
}

std::string IcalCalendarFile::closing() const { return std::string(CalendarEnd); }

std::optional<std::string> IcalCalendarFile::event(const AllDayEvent& note) const {
    // libical writes no date after the year 3000.
    if (!icaltime_is_valid_time(dateValue(note.day)))
        return std::nullopt;
    icaldurationtype oneDay = icaldurationtype_null_duration();
    oneDay.days = 1;
    const icaltimetype stamp = icaltime_from_timet_with_zone(m_now, 0, icaltimezone_get_utc_timezone());
    Component event(icalcomponent_new(ICAL_VEVENT_COMPONENT));
    icalcomponent_add_property(event.get(), icalproperty_new_uid(note.uid.c_str()));
    icalcomponent_add_property(event.get(), icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(event.get(), icalproperty_new_dtstart(dateValue(note.day)));
    // The end is the next day, not included. Without an end, an all-day event lasts its one day.
    const icaltimetype end = icaltime_add(dateValue(note.day), oneDay);
    if (icaltime_is_valid_time(end))
        icalcomponent_add_property(event.get(), icalproperty_new_dtend(end));
    icalcomponent_add_property(event.get(), icalproperty_new_summary(textValue(note.summary).c_str()));
    icalcomponent_add_property(event.get(), icalproperty_new_description(textValue(note.description).c_str()));
    icalcomponent_add_property(event.get(), icalproperty_new_categories(textValue(note.category).c_str()));
    // A note marks a day; it does not make the user busy.
    icalcomponent_add_property(event.get(), icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    return textOf(event.get());
}

std::optional<CalendarEvents> IcalCalendarFile::read(std::string_view text, Date from, Date to,
                                                     std::string& error) const {
    const std::optional<std::vector<CalendarBlocks>> calendars = blocksOf(text, error);
    if (!calendars)
        return std::nullopt;
    // libical counts no further than the last second of 9999.
    const std::time_t last = utcMidnight(LastDay) + SecondsPerDay - 1;
    const Range range{from,
                      to,
                      dayNumber(from),
                      dayNumber(to),
                      utcMidnight(from) - SecondsPerDay,
                      std::min(utcMidnight(to) + 2 * SecondsPerDay, last)};
    CalendarEvents read;
    Reader reader(range, read, error);
    for (const CalendarBlocks& blocks : *calendars) {
        // The calendar's own zones, each checked, for the TZID of its events; then its events one at a
        // time, each freed before the next is parsed.
        Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
        if (blocks.zones.size() > MaxZones) {
            error = "more than " + std::to_string(MaxZones) + " time zones in one calendar";
            return std::nullopt;
        }
        for (const Block& block : blocks.zones) {
            if (block.lines > MaxComponentLines || block.tooLarge) {
                error = "the time zone of " + lineWord(block.line) + " is too large: over " +
                        std::to_string(MaxComponentLines) + " lines, or a line over " +
                        std::to_string(MaxLineBytes / 1024) + " KB";
                return std::nullopt;
            }
            Component zone = parsed(text, blocks, block, ICAL_VTIMEZONE_COMPONENT);
            if (!zone)
                continue;
            double changes = 0;
            if (std::optional<std::string> why = whyZoneIsRefused(zone.get(), changes)) {
                error = *why + " (" + lineWord(block.line) + ")";
                return std::nullopt;
            }
            if (!reader.addZoneChanges(changes))
                return std::nullopt;
            icalcomponent_add_component(calendar.get(), zone.release());
        }
        const auto withEvent = [&](const Block& block, const auto& use) {
            Component event = parsed(text, blocks, block, ICAL_VEVENT_COMPONENT);
            if (!event)
                return true;
            icalcomponent_add_component(calendar.get(), event.get());
            const bool ok = use(event.get());
            icalcomponent_remove_component(calendar.get(), event.get());
            return ok;
        };
        for (const Block& block : blocks.events) {
            if (block.overrides && block.lines <= MaxComponentLines && !block.tooLarge)
                withEvent(block, [&](icalcomponent* event) { return reader.noteOverride(event), true; });
        }
        for (const Block& block : blocks.events) {
            if (block.lines > MaxComponentLines || block.tooLarge) {
                reader.leaveOut();
                continue;
            }
            if (!withEvent(block, [&](icalcomponent* event) { return reader.add(event); }))
                return std::nullopt;
        }
    }
    return read;
}

} // namespace dayscape
