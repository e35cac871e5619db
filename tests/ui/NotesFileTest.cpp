// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/Dates.h"
#include "support/WindowFixture.h"
#include "ui/Handlers.h"

#include <gtest/gtest.h>

namespace dayscape::test {
namespace {

// Another program changes the notes of the file under an open window.
struct NotesFileChange : ::testing::Test, WindowFixture {
    void start(const char* mode) {
        setting("Mode", mode);
        load();
    }
    void elsewhere(const char* key, const char* value) {
        profile.writePrivate("Rendez Vous", key, value, "Orbe.INI");
        profile.log().clear();
    }
    int cellOf(int day) { return state().FirstDayCol + day - 1; }
    void type(std::string text) {
        model()("T_rv").setText(std::move(text));
        send("T_rv", EventKind::Change);
    }
};

TEST_F(NotesFileChange, TheMonthShowsTheNewColoursAtOnce) {
    start("MONTHLY");
    elsewhere("19950310", "4/From the phone");
    elsewhere("19950301", "2/Synced");
    NotesFile_Change(window);
    EXPECT_EQ(control("PC3D_number", cellOf(10)).back, GetColor(4));
    EXPECT_EQ(control("PC3D_number", cellOf(1)).back, GetColor(2));
    EXPECT_TRUE(profile.writes().empty()) << "a redraw writes nothing";
}

// The editor open on the 7th: the text typed, the swatch chosen and the marked cell stay; the other
// days show the file; saving then writes what the user typed.
TEST_F(NotesFileChange, AnOpenEditorKeepsWhatTheUserTypedAndChose) {
    start("MONTHLY");
    click("PC3D_number", cellOf(7));
    type("Typed here");
    click("PC3D_color", 3);
    elsewhere("19950307", "1/Written elsewhere");
    elsewhere("19950331", "4/Last day");
    NotesFile_Change(window);
    EXPECT_EQ(control("T_rv").text, "Typed here");
    EXPECT_EQ(state().RvColorIndex, 3);
    EXPECT_FALSE(control("PC3D_number", cellOf(7)).visible);
    EXPECT_TRUE(control("S_rounded").visible);
    EXPECT_EQ(control("PC3D_number", cellOf(31)).back, GetColor(4));
    click("B_ok");
    EXPECT_EQ(profile.value("Orbe.INI", "Rendez Vous", "19950307"), "3/Typed here");
    EXPECT_EQ(control("PC3D_number", cellOf(7)).back, GetColor(3));
}

// In the week, the row being edited stays the day it was opened on, even when the file changes after
// midnight has started a new week; the other rows show the new notes.
TEST_F(NotesFileChange, TheWeekShowsNewNotesAndTheEditedRowStaysItsDay) {
    clock.date = {1995, 3, 12}; // a Sunday: Monday the 6th is row 0
    start("WEEKLY");
    elsewhere("19950310", "2/Lunch");
    NotesFile_Change(window);
    EXPECT_EQ(control("PC3D_hRV", 4).caption, "Lunch");
    click("PC3D_hRV", 5); // Saturday the 11th
    type("Dentist");
    clock.date = {1995, 3, 13};
    elsewhere("19950310", "2/Lunch moved");
    NotesFile_Change(window);
    EXPECT_EQ(control("PC3D_hRV", 4).caption, "Lunch moved");
    EXPECT_EQ(control("T_rv").text, "Dentist");
    click("B_ok");
    EXPECT_EQ(profile.value("Orbe.INI", "Rendez Vous", "19950311"), "0/Dentist");
    EXPECT_EQ(control("PC3D_hRV", 5).caption, "Dentist");
}

TEST_F(NotesFileChange, TheYearShowsNoNotesAndIsLeftAlone) {
    start("YEARLY");
    paint();
    const int watch = model().subscribe([](ControlId, Property) { ADD_FAILURE() << "changed"; });
    elsewhere("19950310", "4/x");
    NotesFile_Change(window);
    model().unsubscribe(watch);
}

} // namespace
} // namespace dayscape::test
