// SPDX-License-Identifier: GPL-3.0-or-later
#include "appointments/CalendarExchange.h"
#include "appointments/NoteCommands.h"
#include "platform/linux/IniProfile.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dayscape {
namespace {

using test::TempDir;

class ExchangeOnFile : public ::testing::Test {
protected:
    ExchangeOnFile() : profile(dir.str()) { state.SettingsDir = dir.str(); }
    std::string note(Date day) const {
        const std::optional<DayNote> found = NoteOf(store, day);
        return found ? found->note : "(none)";
    }
    TempDir dir;
    IniProfileService profile;
    MainState state;
    AppointmentStore store{profile, state};
};

TEST(OccurrenceLine, TimeThenOneLineOfSummary) {
    const struct {
        Occurrence occurrence;
        const char* line;
    } cases[] = {
        {{{2026, 3, 10}, 10 * 60, "Dentist"}, "10:00 Dentist"},
        {{{2026, 3, 10}, 9 * 60 + 5, "  Call\r\nmum\t "}, "09:05 Call  mum"},
        {{{2026, 3, 10}, 0, "Midnight"}, "00:00 Midnight"},
        {{{2026, 3, 10}, std::nullopt, "Holiday"}, "Holiday"},
        {{{2026, 3, 10}, 23 * 60 + 59, ""}, "23:59"},
        {{{2026, 3, 10}, std::nullopt, " \n "}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OccurrenceLine(c.occurrence), c.line);
}

// Lines go under what the day already holds, all-day ones first, then by time; the colour stays; a
// line the note holds already is not added again; one too long is left out while a shorter one after
// it still fits.
TEST_F(ExchangeOnFile, AddsEachEventAsALineUnderTheDaysNote) {
    ASSERT_TRUE(SetNote(store, {2026, 3, 10}, 2, "Bring the card\n10:00 Dentist").saved);
    ASSERT_TRUE(SetNote(store, {2026, 3, 11}, 1, std::string(240, 'x')).saved);
    const std::vector<Occurrence> events{
        {{2026, 3, 10}, 18 * 60 + 30, "Yoga"},    {{2026, 3, 10}, 10 * 60, "Dentist"},
        {{2026, 3, 10}, std::nullopt, "Holiday"}, {{2026, 3, 11}, 9 * 60, "Too long for the day"},
        {{2026, 3, 11}, 20 * 60, "Gym"},          {{2026, 3, 12}, std::nullopt, "New day"},
        {{2026, 3, 12}, std::nullopt, "New day"},
    };
    const ImportCount count = AddOccurrences(store, events);
    EXPECT_EQ(note({2026, 3, 10}), "Bring the card\n10:00 Dentist\nHoliday\n18:30 Yoga");
    EXPECT_EQ(NoteOf(store, {2026, 3, 10})->colourIndex, 2);
    EXPECT_EQ(note({2026, 3, 11}), std::string(240, 'x') + "\n20:00 Gym");
    EXPECT_EQ(note({2026, 3, 12}), "New day");
    EXPECT_EQ(ImportSummary(count), "3 days changed, 4 events added, 1 event left out");

    // The same import again changes no byte of the file.
    const std::string before = dir.read("Orbe.INI");
    const ImportCount again = AddOccurrences(store, events);
    EXPECT_EQ(ImportSummary(again), "0 days changed, 0 events added, 1 event left out");
    EXPECT_EQ(dir.read("Orbe.INI"), before);
}

TEST_F(ExchangeOnFile, EveryNoteBecomesOneEventOfItsDay) {
    ASSERT_TRUE(SetNote(store, {2026, 12, 24}, 4, "\nRéveillon\nà 20h").saved);
    ASSERT_TRUE(SetNote(store, {1996, 3, 7}, 0, "Dentist").saved);
    ASSERT_TRUE(SetNote(store, {2026, 5, 1}, 0, "").saved); // emptied: no event
    const std::vector<AllDayEvent> events = NotesAsEvents(store);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].day, (Date{1996, 3, 7}));
    EXPECT_EQ(events[0].uid, "19960307@dayscape");
    EXPECT_EQ(events[0].category, "Grey");
    EXPECT_EQ(events[1].uid, "20261224@dayscape");
    EXPECT_EQ(events[1].summary, "Réveillon");
    EXPECT_EQ(events[1].description, "\nRéveillon\nà 20h");
    EXPECT_EQ(events[1].category, "Magenta");
    // The uid names the day alone: a changed note keeps it, so subscribers update their copy.
    ASSERT_TRUE(SetNote(store, {2026, 12, 24}, 1, "Changed").saved);
    EXPECT_EQ(NotesAsEvents(store)[1].uid, "20261224@dayscape");
}

// A calendar format that writes each piece as a word, so the pieces can be followed.
class WordCalendar final : public CalendarFile {
public:
    std::string opening() const override { return "open "; }
    std::optional<std::string> event(const AllDayEvent& event) const override {
        if (event.day.year > 3000)
            return std::nullopt;
        return event.uid + ":" + event.summary + " ";
    }
    std::string closing() const override { return "close"; }
    std::optional<CalendarEvents> read(std::string_view, Date, Date, std::string&) const override { return {}; }
};

// The calendar goes out piece by piece as each note is read, a day the format cannot carry counted
// instead; a sink that fails gets nothing more, and the count says so. A lone CR ends the summary's
// line as a line break does.
TEST_F(ExchangeOnFile, TheCalendarGoesOutPieceByPieceAndStopsAtTheFirstFailure) {
    ASSERT_TRUE(SetNote(store, {1996, 3, 7}, 0, "cr\rhere").saved);
    ASSERT_TRUE(SetNote(store, {2026, 12, 24}, 4, "Eve").saved);
    ASSERT_TRUE(SetNote(store, {5000, 1, 1}, 0, "Far").saved);
    std::vector<std::string> pieces;
    const ExportCount all = WriteNotesAsCalendar(store, WordCalendar(), [&](std::string_view piece) {
        pieces.emplace_back(piece);
        return true;
    });
    EXPECT_EQ(pieces, (std::vector<std::string>{"open ", "19960307@dayscape:cr ", "20261224@dayscape:Eve ", "close"}));
    EXPECT_EQ(all.written, 2u);
    EXPECT_EQ(all.leftOut, 1u);
    EXPECT_TRUE(all.saved);

    for (const std::size_t failing : {0u, 1u, 3u}) {
        std::size_t given = 0;
        const ExportCount cut =
            WriteNotesAsCalendar(store, WordCalendar(), [&](std::string_view) { return given++ != failing; });
        EXPECT_FALSE(cut.saved) << failing;
        EXPECT_EQ(given, failing + 1) << "pieces given after the failure";
    }
}

} // namespace
} // namespace dayscape
