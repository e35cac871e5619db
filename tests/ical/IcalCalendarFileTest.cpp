// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ical/IcalCalendarFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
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
