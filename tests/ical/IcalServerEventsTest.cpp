// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ical/IcalServerEvents.h"

#include <gtest/gtest.h>

#include <string>

namespace dayscape {
namespace {

// The components need their own closing CRLF, since END:VCALENDAR is appended directly. The PRODID
// differs from the one given to the shared object below, so a test can tell whose calendar a
// written text came from.
std::string calendar(const std::string& components) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\n" + components + "END:VCALENDAR\r\n";
}

// Gives every event the same UID, e-1, which the read test expects back and the rewrite test
// passes in its note. END:VEVENT follows the given lines directly, so their last one has to bring
// its line end.
std::string event(const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:e-1\r\nDTSTAMP:20270101T000000Z\r\n" + lines + "END:VEVENT\r\n";
}

// One const object serves all tests. Its second argument turns up as the PRODID of a note written
// from nothing, while a calendar that already exists keeps its own.
const IcalServerEvents events(1798761600, "-//Dayscape//Test//EN");

TEST(IcalServerEvents, OnlyOneWholeDayThatDoesNotRepeatIsADay) {
    struct Case {
        const char* what;
        std::string text;
        bool oneDay;
    };
    // DTEND is exclusive: 20270105 to 20270106 covers one day, to 20270107 two. The value type
    // counts as well as the length, so midnight to midnight given as times is not a day.
    const Case cases[] = {
        {"a date and the next as end", calendar(event("DTSTART;VALUE=DATE:20270105\r\nDTEND;VALUE=DATE:20270106\r\n")),
         true},
        {"a date alone", calendar(event("DTSTART;VALUE=DATE:20270105\r\n")), true},
        {"a day's duration", calendar(event("DTSTART;VALUE=DATE:20270105\r\nDURATION:P1D\r\n")), true},
        {"two days", calendar(event("DTSTART;VALUE=DATE:20270105\r\nDTEND;VALUE=DATE:20270107\r\n")), false},
        {"a time", calendar(event("DTSTART:20270105T090000Z\r\nDTEND:20270105T100000Z\r\n")), false},
        {"a whole day given as times", calendar(event("DTSTART:20270105T000000\r\nDTEND:20270106T000000\r\n")), false},
        {"repeating", calendar(event("DTSTART;VALUE=DATE:20270105\r\nRRULE:FREQ=YEARLY\r\n")), false},
        {"with extra dates", calendar(event("DTSTART;VALUE=DATE:20270105\r\nRDATE;VALUE=DATE:20270110\r\n")), false},
        {"one repetition moved",
         calendar(event("DTSTART;VALUE=DATE:20270105\r\nRECURRENCE-ID;VALUE=DATE:20270104\r\n")), false},
        {"cancelled", calendar(event("DTSTART;VALUE=DATE:20270105\r\nSTATUS:CANCELLED\r\n")), false},
        {"two events", calendar(event("DTSTART;VALUE=DATE:20270105\r\n") + event("DTSTART;VALUE=DATE:20270106\r\n")),
         false},
        {"a task", calendar("BEGIN:VTODO\r\nUID:t\r\nDTSTAMP:20270101T000000Z\r\nSUMMARY:Milk\r\nEND:VTODO\r\n"),
         false},
        {"a journal", calendar("BEGIN:VJOURNAL\r\nUID:j\r\nDTSTAMP:20270101T000000Z\r\nEND:VJOURNAL\r\n"), false},
        {"no calendar", "BEGIN:VEVENT\r\nUID:x\r\nDTSTART;VALUE=DATE:20270105\r\nEND:VEVENT\r\n", false},
        {"a NUL byte", calendar(event("DTSTART;VALUE=DATE:20270105\r\nSUMMARY:a")) + std::string(1, '\0'), false},
        {"larger than a resource is read",
         calendar(event("DTSTART;VALUE=DATE:20270105\r\nDESCRIPTION:" + std::string(300000, 'x') + "\r\n")), false},
        {"garbage", "not a calendar at all", false},
    };
    for (const Case& c : cases) {
        const ServerEvent read = events.read(c.text);
        // Comparing two booleans lets one table hold accepted and refused texts; false stands for
        // any kind other than OneDay.
        EXPECT_EQ(read.kind == ServerEvent::Kind::OneDay, c.oneDay) << c.what;
        // Day and uid are compared for accepted texts alone; every one of those starts on 5
        // January 2027.
        if (c.oneDay) {
            EXPECT_EQ(read.day, (Date{2027, 1, 5})) << c.what;
            EXPECT_EQ(read.uid, "e-1") << c.what;
        }
    }
}

TEST(IcalServerEvents, TheTextsComeBackUnescaped) {
    // The doubled backslashes leave one in the calendar text, so the reader gets the escapes \,
    // and \; and \n to undo.
    const ServerEvent read = events.read(calendar(event("DTSTART;VALUE=DATE:20270105\r\nSUMMARY:Trip\\, by train\r\n"
                                                        "DESCRIPTION:Trip\\nbring the map\\; and a coat\r\n"
                                                        "CATEGORIES:Green,Work\r\n")));
    EXPECT_EQ(read.summary, "Trip, by train");
    EXPECT_EQ(read.description, "Trip\nbring the map; and a coat");
    // Of the list Green,Work the first entry is taken.
    EXPECT_EQ(read.category, "Green");
}

TEST(IcalServerEvents, ANewNoteIsWrittenAsTheExportWritesItAndReadsBack) {
    const AllDayEvent note{{2027, 1, 5}, "20270105@dayscape", "Trip", "Trip\nbring the map", "Yellow"};
    // An empty second argument means there is no earlier event to keep anything from, so a whole
    // calendar is built from the note.
    const std::string text = events.write(note, "");
    EXPECT_NE(text.find("UID:20270105@dayscape"), std::string::npos);
    EXPECT_NE(text.find("DTSTART;VALUE=DATE:20270105"), std::string::npos);
    EXPECT_NE(text.find("PRODID:-//Dayscape//Test//EN"), std::string::npos);
    const ServerEvent read = events.read(text);
    EXPECT_EQ(read.kind, ServerEvent::Kind::OneDay);
    EXPECT_EQ(read.day, note.day);
    EXPECT_EQ(read.description, note.description);
    EXPECT_EQ(read.category, "Yellow");
    // The format carries no day after the year 3000.
    EXPECT_EQ(events.write({{3001, 1, 1}, "30010101@dayscape", "x", "x", "Grey"}, ""), "");
}

TEST(IcalServerEvents, AnotherClientsEventKeepsAllItHoldsButTheNote) {
    // The alarm has a DESCRIPTION of its own and the event has none, so the note's text has to be
    // added to the event.
    const std::string phone =
        calendar(event("DTSTART;VALUE=DATE:20270105\r\nSUMMARY:Phone\r\nLOCATION:Home\r\nSEQUENCE:4\r\n"
                       "CATEGORIES:Work\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:call\r\n"
                       "TRIGGER:-PT15M\r\nEND:VALARM\r\n"));
    const std::string text = events.write({{2027, 1, 5}, "e-1", "Phone", "Phone\nask about the roof", "Cyan"}, phone);
    // The list mixes lines that must survive untouched with those the write changes: SEQUENCE goes
    // from 4 to 5, and the note brings its description and category.
    for (const char* kept : {"UID:e-1", "LOCATION:Home", "BEGIN:VALARM", "TRIGGER:-PT15M", "SEQUENCE:5",
                             "DESCRIPTION:Phone\\nask about the roof", "CATEGORIES:Cyan", "PRODID:-//Phone//EN"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;
    // Finding the new values is not enough: an old line left beside its replacement would pass the
    // loop above, so the old category and sequence must be gone.
    EXPECT_EQ(text.find("CATEGORIES:Work"), std::string::npos) << text;
    EXPECT_EQ(text.find("SEQUENCE:4"), std::string::npos) << text;
}

} // namespace
} // namespace dayscape
