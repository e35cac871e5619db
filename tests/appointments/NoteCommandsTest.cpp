// SPDX-License-Identifier: GPL-3.0-or-later
#include "appointments/NoteCommands.h"
#include "platform/linux/IniProfile.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dayscape {
namespace {

using test::TempDir;

// Checks the note commands from the parsing of a date to the bytes in the settings file. The first
// tests call functions that need no store, with tables or single values of input and expected
// result. The later ones share a fixture whose store writes through a real profile service into a
// temporary folder, so a test can compare what the commands return with what Orbe.INI holds. Each
// of them builds its own fixture and starts without a note.
std::string repeat(std::string_view piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

// Limits are paired with near misses: 1900-01-01 parses and 1899-12-31 does not. 2000 divides by
// 400 and has a 29 February; 1900 divides by 100 only and has none. The rows with a sign, a blank
// or a single-digit month hold the parser to exactly four, two and two digits, where a lenient
// number reader would let them through.
TEST(ParseIsoDate, RealDaysOfTheCalendarsRangeOnly) {
    const struct {
        const char* text;
        std::optional<Date> day;
    } cases[] = {
        {"1996-03-07", Date{1996, 3, 7}},
        {"1900-01-01", Date{1900, 1, 1}},
        {"9999-12-31", Date{9999, 12, 31}},
        {"2000-02-29", Date{2000, 2, 29}},
        {"1899-12-31", std::nullopt},
        {"1900-02-29", std::nullopt},
        {"2026-02-30", std::nullopt},
        {"2026-04-31", std::nullopt},
        {"2026-13-01", std::nullopt},
        {"2026-00-10", std::nullopt},
        {"2026-01-00", std::nullopt},
        {"10000-01-01", std::nullopt},
        {"2026-1-01", std::nullopt},
        {"2026/01/01", std::nullopt},
        {" 2026-01-01", std::nullopt},
        {"2026-01-01x", std::nullopt},
        {"+026-01-01", std::nullopt},
        {"2026-01-+1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseIsoDate(c.text), c.day) << c.text;
    EXPECT_EQ(IsoDate({1900, 1, 1}), "1900-01-01");
}

TEST(NextDay, CrossesMonthYearAndLeapDay) {
    EXPECT_EQ(NextDay({2024, 2, 28}), (Date{2024, 2, 29}));
    // 2100 divides by 100 but not by 400, so 28 February is followed by 1 March.
    EXPECT_EQ(NextDay({2100, 2, 28}), (Date{2100, 3, 1}));
    EXPECT_EQ(NextDay({1999, 12, 31}), (Date{2000, 1, 1}));
}

// The editor's rule: what is kept must read back whole. Characters count, not bytes, and once a
// note holds a line break each break and backslash takes two.
TEST(WhyNoteWouldNotReadBack, TheStoredFormMustFitAndNotEndInABlank) {
    // A final line break is accepted where a final space or tab is not, because the break is
    // stored as two characters and the stored form then no longer ends in a blank.
    const struct {
        std::string note;
        bool kept;
    } cases[] = {
        {repeat("x", 252), true},
        {repeat("x", 253), false},
        {repeat("é", 252), true},
        {repeat("é", 253), false},
        {repeat("x", 249) + "\ny", true},  // 249 + 2 + 1
        {repeat("x", 250) + "\ny", false}, // 250 + 2 + 1
        {repeat("\\", 252), true},         // no line break: backslashes stay single
        {repeat("\\", 125) + "\n", true},  // 250 + 2
        {repeat("\\", 126) + "\n", false}, // 252 + 2
        {"Lunch ", false},
        {"Lunch\t", false},
        {" Lunch", true},
        {"", true},
    };
    // The function returns a reason or nothing, so the negation means "kept".
    for (const auto& c : cases)
        EXPECT_EQ(!WhyNoteWouldNotReadBack(c.note), c.kept) << c.note.size() << " bytes: " << c.note.substr(0, 20);
}

TEST(ListedNote, OneLinePerNoteWithTabsAndBreaksEscaped) {
    // The backslash is doubled so that a typed backslash and n cannot be mistaken for a line
    // break. The tab is escaped because ListingLine separates its three fields with tabs.
    EXPECT_EQ(ListedNote("a\nb\\c\td\re"), "a\\nb\\\\c\\td\\re");
    EXPECT_EQ(ListingLine({{1996, 3, 7}, 2, "Dentist 10:00\nbring card"}), "1996-03-07\t2\tDentist 10:00\\nbring card");
}

// A note typed, set or imported with terminal orders in it is shown, never obeyed: ESC, BEL, DEL and
// the C1 controls (CSI) by their codes; letters beside them, accents included, as they are.
TEST(ListedNote, ControlCharactersAreShownByTheirCodes) {
    struct Case {
        std::string note, listed, printed;
    };
    const Case cases[] = {
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"ring\a\x7f", "ring\\x07\\x7f", "ring\\x07\\x7f"},
        {"csi\xc2\x9b"
         "2J",
         "csi\\u009b2J", "csi\\u009b2J"},
        {"caf\xc3\xa9 \xc2\xa0nbsp \xc2", "caf\xc3\xa9 \xc2\xa0nbsp \xc2", "caf\xc3\xa9 \xc2\xa0nbsp \xc2"},
        {"two\nlines\tand\\ cr\rhere", "two\\nlines\\tand\\\\ cr\\rhere", "two\nlines\tand\\ cr\\rhere"},
        {std::string("nul\0x", 5), "nul\\x00x", "nul\\x00x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListedNote(c.note), c.listed) << c.note;
        EXPECT_EQ(PrintedNote(c.note), c.printed) << c.note;
    }
}

// The commands on a real settings file, as the window would find it afterwards.
class NotesOnFile : public ::testing::Test {
protected:
    NotesOnFile() : profile(dir.str()) { state.SettingsDir = dir.str(); }
    // Members are built in the order declared: the profile needs the folder, and the store needs
    // both profile and state, so keep this order.
    TempDir dir;
    IniProfileService profile;
    MainState state;
    AppointmentStore store{profile, state};
};

TEST_F(NotesOnFile, WhatIsSetIsWhatTheWindowReadsAndWhatGetGives) {
    const std::vector<std::pair<Date, std::string>> notes{
        {{1996, 3, 7}, "Dentist 10:00"},
        {{2026, 12, 24}, "Réveillon\nC:\\chez moi\r\nà 20h"},
        {{9999, 12, 31}, repeat("é", 252)},
    };
    // All notes are saved before the first is read, so a save that damaged an earlier entry would
    // show.
    for (const auto& [day, text] : notes)
        ASSERT_TRUE(SetNote(store, day, 3, text).saved);
    for (const auto& [day, text] : notes) {
        const std::optional<DayNote> back = NoteOf(store, day);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->note, text);
        EXPECT_EQ(back->colourIndex, 3);
    }
    EXPECT_NE(dir.read("Orbe.INI").find("19960307=3/Dentist 10:00"), std::string::npos);
}

TEST_F(NotesOnFile, RefusalsWriteNothing) {
    const SetOutcome tooLong = SetNote(store, {2026, 1, 1}, 0, repeat("x", 253));
    const SetOutcome badColour = SetNote(store, {2026, 1, 1}, 5, "x");
    const SetOutcome blank = SetNote(store, {2026, 1, 1}, 0, "x ");
    for (const SetOutcome& outcome : {tooLong, badColour, blank}) {
        EXPECT_FALSE(outcome.saved);
        EXPECT_FALSE(outcome.refusal.empty());
    }
    // A refusal must come before any write: the file is not even created.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Orbe.INI"));
}

TEST_F(NotesOnFile, AnEmptiedDayIsNoNote) {
    ASSERT_TRUE(SetNote(store, {2026, 5, 1}, 2, "May day").saved);
    ASSERT_TRUE(SetNote(store, {2026, 5, 1}, 0, "").saved);
    EXPECT_FALSE(NoteOf(store, {2026, 5, 1}));
    EXPECT_TRUE(NotesBetween(store, FirstNoteDay, LastNoteDay).empty());
    // Emptying a day keeps its key with colour 0 and no text, so readers have to treat that value
    // as no note.
    EXPECT_NE(dir.read("Orbe.INI").find("20260501=0/"), std::string::npos);
    // A colour alone is a mark the views show, so it stays a note.
    ASSERT_TRUE(SetNote(store, {2026, 5, 1}, 4, "").saved);
    EXPECT_TRUE(NoteOf(store, {2026, 5, 1}));
}

// A hand-edited or Windows-made file: keys that name no day are no notes, Windows-1252 text reads as
// typed, and the listing comes in date order whatever the order of the file.
TEST_F(NotesOnFile, ListsTheDaysOfTheRangeInDateOrder) {
    dir.write("Orbe.INI", "[Pavonet Dayscape]\r\nMode=WEEKLY\r\n"
                          "[Rendez Vous]\r\n20260310=1/late\r\n20260301=2/f\xEAte\r\n2026031=4/short key\r\n"
                          "20260230=3/no such day\r\nnote=1/not a date\r\n20260305=0/\r\n20260320=9/hand-made\r\n"
                          "20260401=1/next month\r\n20260228=1/last month\r\n");
    std::vector<std::string> lines;
    for (const DayNote& note : NotesBetween(store, {2026, 3, 1}, {2026, 3, 31}))
        lines.push_back(ListingLine(note));
    // Colour 9 is listed as 0 and its text is kept, although SetNote refuses a colour out of
    // range. The byte EA comes back as a UTF-8 ê.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"2026-03-01\t2\tfête", "2026-03-10\t1\tlate", "2026-03-20\t0\thand-made"}));
}

} // namespace
} // namespace dayscape
