// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ical/IcalCalendarFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <tuple>

namespace dayscape {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

// The user's time zone for one test, the process's own back afterwards.
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZoneGuard() {
        if (m_old.empty())
            ::unsetenv("TZ");
        else
            ::setenv("TZ", m_old.c_str(), 1);
        ::tzset();
    }

private:
    std::string m_old;
};

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(DAYSCAPE_ICS_DATA) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Day, "HH:MM" or "" for all day, summary: what a test can compare whole.
using Seen = std::tuple<std::string, std::string, std::string>;

std::string iso(Date d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

std::vector<Seen> seen(const std::vector<Occurrence>& occurrences) {
    std::vector<Seen> out;
    for (const Occurrence& o : occurrences) {
        char time[16] = "";
        if (o.minutes)
            std::snprintf(time, sizeof time, "%02d:%02d", *o.minutes / 60, *o.minutes % 60);
        out.emplace_back(iso(o.day), time, o.summary);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<Seen> readFixture(const std::string& name, Date from = {2026, 1, 1}, Date to = {2026, 12, 31}) {
    std::string error;
    const auto occurrences = IcalCalendarFile(0, "-//Test//EN").read(fixture(name), from, to, error);
    EXPECT_TRUE(occurrences) << error;
    return occurrences ? seen(occurrences->occurrences) : std::vector<Seen>{};
}

// What each calendar's own export means to a user in Paris: zones of the file's own VTIMEZONE, of
// the system by name and UTC all land on the Paris clock; floating times stay as written; all-day
// events cover each day up to their exclusive end; repetitions follow RRULE, EXDATE, a moved and a
// cancelled repetition.
TEST(IcalRead, EachCalendarsExportLandsOnTheUsersDaysAndTimes) {
    TimeZoneGuard paris("Europe/Paris");
    const struct {
        const char* file;
        std::vector<Seen> expected;
    } cases[] = {
        {"thunderbird.ics",
         {{"2026-03-03", "18:30", "Yoga"},
          {"2026-03-10", "10:00", "Dentist"},
          {"2026-03-10", "18:30", "Yoga"},
          {"2026-03-24", "18:30", "Yoga"},
          {"2026-04-01", "", "Holiday in Brittany"},
          {"2026-04-02", "", "Holiday in Brittany"},
          {"2026-04-03", "", "Holiday in Brittany"}}},
        {"evolution.ics",
         {{"2026-03-15", "10:00", "Call mum"},
          {"2026-03-20", "", "Birthday of Ana"},
          {"2026-03-22", "00:30", "Night train"}}},
        {"gnome-calendar.ics",
         {{"2026-03-25", "08:00", "Morning run"},
          {"2026-05-12", "", "Léa’s birthday"},
          {"2026-06-01", "14:00", "Meeting"}}},
        {"google.ics",
         {{"2026-01-05", "15:00", "Standup"},
          {"2026-01-13", "16:00", "Standup (moved)"},
          {"2026-01-26", "15:00", "Standup"},
          {"2026-02-02", "13:00", "Lunch with\nthe team"},
          {"2026-02-14", "", "Valentine"}}},
    };
    for (const auto& c : cases)
        EXPECT_THAT(readFixture(c.file), ElementsAreArray(c.expected)) << c.file;
}

TEST(IcalRead, TheSameInstantMovesWithTheUsersZone) {
    TimeZoneGuard newYork("America/New_York");
    const std::vector<Seen> google = readFixture("google.ics", {2026, 2, 1}, {2026, 2, 28});
    EXPECT_THAT(google, ElementsAreArray(std::vector<Seen>{{"2026-02-02", "07:00", "Lunch with\nthe team"},
                                                           {"2026-02-14", "", "Valentine"}}));
    // 23:30 UTC is still the 21st in New York, where Paris saw the 22nd.
    EXPECT_THAT(readFixture("evolution.ics", {2026, 3, 21}, {2026, 3, 21}),
                ElementsAreArray(std::vector<Seen>{{"2026-03-21", "19:30", "Night train"}}));
}

TEST(IcalRead, OnlyTheDaysOfTheRangeAndPartsOfLongEventsInsideIt) {
    TimeZoneGuard paris("Europe/Paris");
    EXPECT_THAT(readFixture("thunderbird.ics", {2026, 3, 10}, {2026, 4, 2}),
                ElementsAreArray(std::vector<Seen>{{"2026-03-10", "10:00", "Dentist"},
                                                   {"2026-03-10", "18:30", "Yoga"},
                                                   {"2026-03-24", "18:30", "Yoga"},
                                                   {"2026-04-01", "", "Holiday in Brittany"},
                                                   {"2026-04-02", "", "Holiday in Brittany"}}));
    // A yearly event from 2020 repeats in each year asked for, and in no other.
    EXPECT_THAT(readFixture("gnome-calendar.ics", {2027, 1, 1}, {2028, 12, 31}),
                ElementsAreArray(
                    std::vector<Seen>{{"2027-05-12", "", "Léa’s birthday"}, {"2028-05-12", "", "Léa’s birthday"}}));
}

TEST(IcalRead, RefusesWhatIsNoCalendarAndEndlessFloodsAndLeavesOutWhatRepeatsTooOften) {
    std::string error;
    for (const char* text : {"", "hello", "BEGIN:VEVENT\r\nSUMMARY:x\r\nEND:VEVENT\r\n"}) {
        error.clear();
        EXPECT_FALSE(IcalCalendarFile(0, "-//Test//EN").read(text, {2026, 1, 1}, {2026, 12, 31}, error)) << text;
        EXPECT_FALSE(error.empty());
    }
    const std::string daily =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:19000101\r\n"
        "RRULE:FREQ=DAILY\r\nSUMMARY:Every day\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    error.clear();
    EXPECT_FALSE(IcalCalendarFile(0, "-//Test//EN").read(daily, {1900, 1, 1}, {9999, 12, 31}, error));
    EXPECT_THAT(error, HasSubstr("shorter"));

    // Every second since 2020: libical would step through each second up to the range; the event is
    // left out and counted, the others still come.
    const std::string secondly = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:s\r\n"
                                 "DTSTART:20200101T000000Z\r\nRRULE:FREQ=SECONDLY\r\nSUMMARY:Tick\r\nEND:VEVENT\r\n"
                                 "BEGIN:VEVENT\r\nUID:t\r\nDTSTART;VALUE=DATE:20260310\r\nSUMMARY:Kept\r\n"
                                 "END:VEVENT\r\nEND:VCALENDAR\r\n";
    const auto some = IcalCalendarFile(0, "-//Test//EN").read(secondly, {2026, 1, 1}, {2026, 12, 31}, error);
    ASSERT_TRUE(some) << error;
    EXPECT_EQ(some->leftOut, 1);
    EXPECT_THAT(seen(some->occurrences), ElementsAreArray(std::vector<Seen>{{"2026-03-10", "", "Kept"}}));
}

// A calendar around the given lines.
std::string calendar(const std::string& lines) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n" + lines + "END:VCALENDAR\r\n";
}

std::string event(const std::string& lines) { return "BEGIN:VEVENT\r\n" + lines + "END:VEVENT\r\n"; }

std::optional<CalendarEvents> readText(const std::string& text, std::string& error, Date from = {2026, 1, 1},
                                       Date to = {2026, 12, 31}) {
    return IcalCalendarFile(0, "-//Test//EN").read(text, from, to, error);
}

std::string numbers(int first, int last, const char* suffix = "") {
    std::string list;
    for (int i = first; i <= last; ++i)
        list += (list.empty() ? "" : ",") + std::to_string(i) + suffix;
    return list;
}

// A broken text is named for what is wrong with it, before libical sees any of it, and a time zone
// that libical would expand without end is refused.
TEST(IcalRead, RefusesBrokenTextsSayingWhatIsWrong) {
    std::string nested;
    for (int i = 0; i < 20; ++i)
        nested += "BEGIN:X-DEEP\r\n";
    const std::string zone = "BEGIN:VTIMEZONE\r\nTZID:Odd\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\n"
                             "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nRRULE:";
    const std::string zoneEnd = "\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    const std::string good = event("UID:a\r\nDTSTART:20260301T100000Z\r\nSUMMARY:Fine\r\n");
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {"", "no iCalendar data"},
        {"hello\r\n", "line 1 is 'hello' where BEGIN:VCALENDAR should be"},
        {good, "line 1 begins 'VEVENT' outside any VCALENDAR"},
        {calendar(good).substr(0, 70),
         "ends inside the VEVENT begun on line 4, before END:VCALENDAR: it looks cut off"},
        {calendar(event(std::string("UID:a\r\nSUMMARY:a\0b\r\n", 20))), "a NUL byte on line 6"},
        {calendar("BEGIN:VEVENT\r\nEND:VTODO\r\n"), "line 5 ends 'VTODO' where VEVENT of line 4 should end"},
        {"END:VCALENDAR\r\n", "line 1 ends 'VCALENDAR', which was never begun"},
        {calendar(nested), "nested more than 16 deep on line 19"},
        {calendar(zone + "FREQ=SECONDLY" + zoneEnd + good), "time zone 'Odd' repeats its change of clock more often"},
        {calendar(zone + "FREQ=DAILY;BYMONTH=3" + zoneEnd), "time zone 'Odd' repeats its change of clock more often"},
        {calendar(zone + "FREQ=YEARLY;BYMONTH=" + numbers(1, 12) + ";BYMONTHDAY=1,15" + zoneEnd),
         "time zone 'Odd' changes its clock more than 12 times a year"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(readText(c.text, error)) << c.says;
        EXPECT_THAT(error, HasSubstr(c.says));
    }
    // Folded lines, LF alone and a byte-order mark are still a calendar.
    std::string error;
    const auto folded = readText("\xEF\xBB\xBF"
                                 "BEGIN:VCALENDAR\nBEGIN:VEV\n ENT\nUID:a\nDTSTART:2026030\n 1T100000Z\n"
                                 "SUMMARY:Fol\n ded\nEND:VEVENT\nEND:VCALENDAR\n",
                                 error);
    ASSERT_TRUE(folded) << error;
    EXPECT_THAT(seen(folded->occurrences), ElementsAreArray(std::vector<Seen>{{"2026-03-01", "10:00", "Folded"}}));
}

// Every repetition counts toward the guards, those of BY lists too, and a rule that libical would
// step through for minutes without yielding (seconds of a day that never comes) is not handed to
// it: such an event is left out and counted, the others still read.
TEST(IcalRead, RepetitionGuardsCountEveryRepetitionAndLeaveOutWhatWouldTakeMinutes) {
    TimeZoneGuard utc("UTC");
    std::string rdates;
    for (int i = 0; i <= int(IcalCalendarFile::MaxComponentLines); ++i)
        rdates += "RDATE:20260301T090000Z\r\n";
    const std::string kept = event("UID:k\r\nDTSTART;VALUE=DATE:20260310\r\nSUMMARY:Kept\r\n");
    const std::string leftOut[] = {
        "DTSTART:20260101T000000Z\r\nRRULE:FREQ=DAILY;BYHOUR=" + numbers(0, 23) + ";BYMINUTE=" + numbers(0, 59) +
            ";BYSECOND=" + numbers(0, 59) + "\r\n",
        "DTSTART:20260101T000000Z\r\nRRULE:FREQ=SECONDLY;COUNT=5;BYMONTH=2;BYMONTHDAY=30\r\n",
        "DTSTART:20260101T000000Z\r\nRRULE:FREQ=MINUTELY;BYMONTHDAY=31;BYMONTH=4\r\n",
        "DTSTART:20200101T000000Z\r\nRRULE:FREQ=SECONDLY\r\n",
        "DTSTART:20260101T090000Z\r\n" + rdates,
    };
    for (const std::string& rule : leftOut) {
        std::string error;
        const auto read = readText(calendar(event("UID:x\r\nSUMMARY:Often\r\n" + rule) + kept), error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->leftOut, 1) << rule.substr(0, 80);
        EXPECT_THAT(seen(read->occurrences), ElementsAreArray(std::vector<Seen>{{"2026-03-10", "", "Kept"}}));
    }
    // A BY list within the guards gives each of its repetitions.
    std::string error;
    const auto twice = readText(calendar(event("UID:t\r\nSUMMARY:Pill\r\nDTSTART:20260301T090000Z\r\n"
                                               "RRULE:FREQ=DAILY;COUNT=4;BYHOUR=9,21\r\n")),
                                error);
    ASSERT_TRUE(twice) << error;
    EXPECT_THAT(seen(twice->occurrences), ElementsAreArray(std::vector<Seen>{{"2026-03-01", "09:00", "Pill"},
                                                                             {"2026-03-01", "21:00", "Pill"},
                                                                             {"2026-03-02", "09:00", "Pill"},
                                                                             {"2026-03-02", "21:00", "Pill"}}));
}

// An all-day event repeated 400,000 times from 1900, each lasting three centuries, covers the one
// day asked for once: only the days of the range are walked, each day once per event.
TEST(IcalRead, AnEventLastingCenturiesGivesEachDayOfTheRangeOnce) {
    std::string error;
    const auto read = readText(calendar(event("UID:c\r\nDTSTART;VALUE=DATE:19000101\r\nDTEND;VALUE=DATE:22000101\r\n"
                                              "RRULE:FREQ=DAILY;COUNT=400000\r\nSUMMARY:Age\r\n")),
                               error, {2026, 3, 1}, {2026, 3, 2});
    ASSERT_TRUE(read) << error;
    EXPECT_THAT(seen(read->occurrences),
                ElementsAreArray(std::vector<Seen>{{"2026-03-01", "", "Age"}, {"2026-03-02", "", "Age"}}));
}

// RDATE and EXDATE with their own zones, a list of values and a period, all matched by instant.
TEST(IcalRead, RdatesAndExdatesMeetByInstant) {
    TimeZoneGuard paris("Europe/Paris");
    std::string error;
    const auto read = readText(calendar(event("UID:r\r\nSUMMARY:Extra\r\nDTSTART;TZID=Europe/Paris:20260302T090000\r\n"
                                              "RDATE;TZID=Europe/Paris:20260303T090000,20260304T090000\r\n"
                                              "RDATE;VALUE=PERIOD:20260305T080000Z/PT1H\r\n"
                                              "EXDATE:20260303T080000Z\r\n")),
                               error);
    ASSERT_TRUE(read) << error;
    EXPECT_THAT(seen(read->occurrences), ElementsAreArray(std::vector<Seen>{{"2026-03-02", "09:00", "Extra"},
                                                                            {"2026-03-04", "09:00", "Extra"},
                                                                            {"2026-03-05", "09:00", "Extra"}}));
}

// A line libical would read in quadratic time is not given to it: an attachment's goes and the event
// stays, while an event whose summary takes such a line is left out.
TEST(IcalRead, LongLinesOnlyCostTheEventsThatNeedThem) {
    TimeZoneGuard utc("UTC");
    const std::string huge(100 * 1024, 'a');
    std::string error;
    const auto read = readText(
        calendar(event("UID:a\r\nDTSTART:20260301T100000Z\r\nATTACH:" + huge + "\r\nSUMMARY:With attachment\r\n") +
                 event("UID:b\r\nDTSTART:20260302T100000Z\r\nSUMMARY:" + huge + "\r\n")),
        error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->leftOut, 1);
    EXPECT_THAT(seen(read->occurrences),
                ElementsAreArray(std::vector<Seen>{{"2026-03-01", "10:00", "With attachment"}}));
}

// A note's control characters are written as their visible pictures, a lone CR as the line break it
// is: the file holds no control byte but CR LF line ends and tabs, and loses no character.
TEST(IcalWrite, ControlCharactersStayVisibleAndALoneCrBreaksTheLine) {
    const std::vector<AllDayEvent> notes{{{2026, 3, 1},
                                          "20260301@dayscape",
                                          "bell\x07 \x1b[31mred",
                                          "bell\x07 \x1b[31mred\rcr\r\nnext\ttab\x7f",
                                          "Grey"}};
    std::size_t leftOut = 0;
    const std::string text = IcalCalendarFile(0, "-//Test//EN").write(notes, leftOut);
    EXPECT_THAT(text, HasSubstr("SUMMARY:bell\u2407 \u241b[31mred\r\n"));
    EXPECT_THAT(text, HasSubstr("DESCRIPTION:bell\u2407 \u241b[31mred\\ncr\\nnext\ttab\u2421\r\n"));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool lineEnd = (c == '\r' && text[i + 1] == '\n') || (c == '\n' && i > 0 && text[i - 1] == '\r');
        EXPECT_TRUE((c >= 0x20 && c != 0x7F) || c == '\t' || lineEnd) << "control byte " << int(c) << " at " << i;
    }
    std::string error;
    const auto back = readText(text, error, {2026, 3, 1}, {2026, 3, 1});
    ASSERT_TRUE(back) << error;
    EXPECT_THAT(seen(back->occurrences),
                ElementsAreArray(std::vector<Seen>{{"2026-03-01", "", "bell\u2407 \u241b[31mred"}}));
}

// The export reads back through libical as the same days and texts, with a uid per day, as an
// all-day event that does not mark the user busy.
TEST(IcalWrite, NotesReadBackAsAllDayEventsOfTheirDays) {
    const std::vector<AllDayEvent> notes{
        {{1996, 3, 7},
         "19960307@dayscape",
         "Dentist 10:00",
         "Dentist 10:00\nbring the card; 50% off, \"cash\"",
         "Green"},
        {{3000, 12, 31}, "30001231@dayscape", "Fin du monde — été", "Fin du monde — été", "Magenta"},
        {{9999, 12, 31}, "99991231@dayscape", "Beyond", "Beyond", "Grey"},
    };
    std::size_t leftOut = 0;
    const std::string text = IcalCalendarFile(0, "-//Test//EN").write(notes, leftOut);
    // libical writes no later year: the note is counted instead of written as a broken date.
    EXPECT_EQ(leftOut, 1u);
    EXPECT_THAT(text, Not(HasSubstr("Beyond")));
    EXPECT_THAT(text, Not(HasSubstr("00000000")));
    EXPECT_THAT(text, HasSubstr("DTSTART;VALUE=DATE:19960307"));
    EXPECT_THAT(text, HasSubstr("DTEND;VALUE=DATE:19960308"));
    EXPECT_THAT(text, HasSubstr("UID:19960307@dayscape"));
    EXPECT_THAT(text, HasSubstr("CATEGORIES:Green"));
    EXPECT_THAT(text, HasSubstr("TRANSP:TRANSPARENT"));
    EXPECT_THAT(text, HasSubstr("DESCRIPTION:Dentist 10:00\\nbring the card\\; 50% off\\, \"cash\""));
    EXPECT_THAT(text, Not(HasSubstr("\n\n")));

    std::string error;
    const auto back = IcalCalendarFile(0, "-//Test//EN").read(text, {1996, 1, 1}, {9999, 12, 31}, error);
    ASSERT_TRUE(back) << error;
    EXPECT_THAT(seen(back->occurrences), ElementsAreArray(std::vector<Seen>{{"1996-03-07", "", "Dentist 10:00"},
                                                                            {"3000-12-31", "", "Fin du monde — été"}}));
}

} // namespace
} // namespace dayscape
