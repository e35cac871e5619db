// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/DrawCal.h"
#include "support/WindowFixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace dayscape;
using namespace dayscape::test;

namespace {

// Drives the options panel through its controls and checks three things: the state, the controls
// behind the panel, and whether the calendar was drawn again. The start method loads and paints
// the window, puts the wanted month on show and only then moves the clock, so it has to run before
// the clicks. After that the stored day is stale until something draws, and redrawn reads exactly
// that. A test opens the panel, sets its fields, then confirms or cancels. The table tests build a
// new window for each row, so no choice or date carries over to the next.
struct OptionsWindow : WindowFixture {
    void start(const char* mode, int month, int year) {
        setting("Mode", mode);
        load();
        paint();
        // Skipped when loading already shows the month asked for. Otherwise the state is set by
        // hand and the old calendar is cleared before the new one is drawn, all before the clock
        // moves, so this drawing does not count as a redraw.
        if (state().ShownMonth != month || state().ShownYear != year) {
            state().ShownMonth = month;
            state().ShownYear = year;
            ViewContext v = window.view();
            ClearCal(v);
            DrawCal(v, month, year);
        }
        // Drops what was recorded while the window was set up, so that a later check for no writes
        // sees only what the clicks did.
        profile.log().clear();
        // Every drawing takes today from the clock, so a day later tells whether one happened.
        clock.date = {1995, 3, 8};
    }
    // An option group holds -1 in the chosen button and 0 in the others, so all three are set.
    // Button 0 is weekly, 1 monthly and 2 yearly: chooseMode(2) leaves 0, 0, -1.
    void chooseMode(int button) {
        for (int i = 0; i < 3; ++i)
            model()("RB3D_mode", i).setValue(i == button ? -1 : 0);
    }
    bool redrawn() const { return window.state.TodayDay == 8; }
};

struct Options : ::testing::Test, OptionsWindow {};

} // namespace

// January 1900 differs from the clock's month, so the captions can only be right if the panel is
// filled from the month on show and not from today.
TEST_F(Options, OpeningShowsTheCurrentChoicesAndBlocksTheWindow) {
    start("MONTHLY", 1, 1900);
    click("B_opt");
    EXPECT_TRUE(control("GB3D_options").visible);
    EXPECT_TRUE(control("GB3D_Orbe").visible);
    EXPECT_EQ(control("RB3D_mode", 1).value, -1);
    EXPECT_EQ(control("RB3D_mode", 0).value, 0);
    EXPECT_EQ(control("T_month").caption, "January");
    EXPECT_EQ(control("T_year").caption, "1900");
    for (const char* frame : {"GB3D_bar", "GB3D_cal", "GB3D_hebdo"})
        EXPECT_FALSE(control(frame).enabled) << frame;
    EXPECT_TRUE(control("GB3D_year").enabled);
    EXPECT_FALSE(model().isEffectivelyEnabled(model().id("B_quit")));
}

// Neither flag changes what the calendar shows, so both are taken over without a drawing. Nothing
// reaches the settings file here either: confirming changes the state alone, and the quit button
// is what saves it.
TEST_F(Options, ConfirmingUntouchedOnlyTakesTheWallpaperFlagAndTheReminder) {
    start("MONTHLY", 3, 1995);
    click("B_opt");
    model()("Ch3D_WallPaper").setValue(-1);
    model()("Ch3D_Remind").setValue(-1);
    click("B_ok_options");
    EXPECT_FALSE(redrawn());
    EXPECT_EQ(state().UsingWallPaper, -1);
    EXPECT_EQ(state().Remind, -1);
    // The next opening shows the reminder as it is now.
    click("B_opt");
    EXPECT_EQ(control("Ch3D_Remind").value, -1);
    click("B_esc_options");
    EXPECT_FALSE(control("GB3D_options").visible);
    EXPECT_TRUE(control("GB3D_bar").enabled);
    EXPECT_TRUE(profile.writes().empty());
}

// Changes one field of each kind first, so that a value taken over too early, before the
// confirmation, would show up in the state.
TEST_F(Options, CancelChangesNothing) {
    start("MONTHLY", 3, 1995);
    click("B_opt");
    model()("Ch3D_WallPaper").setValue(-1);
    model()("Ch3D_Remind").setValue(-1);
    chooseMode(2);
    model()("SV_year").setValue(2001);
    click("B_esc_options");
    EXPECT_FALSE(redrawn());
    EXPECT_EQ(state().UsingWallPaper, 0);
    EXPECT_EQ(state().Remind, 0);
    EXPECT_EQ(state().ViewMode, "MONTHLY");
    EXPECT_EQ(state().ShownYear, 1995);
    EXPECT_TRUE(control("GB3D_cal").enabled);
}

// Moving the month bar from 3 to 8 counts as a change and causes a drawing, but the week comes
// from the clock. 8 March 1995 is a Wednesday, which is row 2 when Monday is row 0.
TEST_F(Options, WeeklyModeIgnoresTheScrollBarsAndShowsTheCurrentWeek) {
    start("WEEKLY", 3, 1995);
    click("B_opt");
    model()("SV_month").setValue(8);
    click("B_ok_options");
    EXPECT_TRUE(redrawn());
    EXPECT_EQ(state().ShownMonth, 3);
    EXPECT_EQ(control("PC3D_hMonth").caption, "March");
    EXPECT_EQ(control("PC3D_hNum", 2).caption, "8"); // Wednesday the 8th, in today's row
    EXPECT_EQ(control("PC3D_hNum", 2).textColour, colours::Black);
}

TEST_F(Options, YearlyTakesOnlyTheYearAndMonthlyLaterKeepsTheMonth) {
    start("MONTHLY", 6, 1995);
    click("B_opt");
    chooseMode(2);
    model()("SV_year").setValue(2001);
    click("B_ok_options");
    EXPECT_EQ(state().ViewMode, "YEARLY");
    EXPECT_EQ(state().ShownYear, 2001);
    EXPECT_EQ(state().ShownMonth, 6);
    EXPECT_TRUE(control("GB3D_year").visible);

    // Opening the panel again fills its bars from the state, so choosing monthly without touching
    // them gives June 2001: the month kept through the yearly view and the year chosen in it.
    click("B_opt");
    chooseMode(1);
    click("B_ok_options");
    EXPECT_EQ(std::make_pair(state().ShownMonth, state().ShownYear), std::make_pair(6, 2001));
    EXPECT_EQ(control("PC3D_month").caption, "June");
}

TEST_F(Options, ConfirmingReestablishesTheArrowRule) {
    struct Case {
        int mode, month, year;
        bool back, next;
    } cases[] = {
        {1, 1, 1900, false, true}, {1, 12, 9999, true, false}, {2, 1, 1900, false, true},
        {2, 1, 9999, true, false}, {2, 1, 1901, true, true},
    };
    // The calendar runs from January 1900 to December 9999, and an arrow that would leave this
    // range is hidden. The yearly view looks at the year alone: January 9999 has no next arrow
    // there, although eleven months would follow it in the monthly view.
    for (const Case& c : cases) {
        OptionsWindow f;
        f.start("MONTHLY", 3, 1995);
        f.click("B_opt");
        f.chooseMode(c.mode);
        f.model()("SV_month").setValue(c.month);
        f.model()("SV_year").setValue(c.year);
        f.click("B_ok_options");
        // The monthly and yearly views have their own pair of arrows, so the pair checked must
        // belong to the mode just confirmed.
        const char* back = c.mode == 1 ? "I_back" : "I_backYear";
        const char* next = c.mode == 1 ? "I_next" : "I_nextYear";
        EXPECT_EQ(f.control(back).visible, c.back) << c.mode << " " << c.month << "/" << c.year;
        EXPECT_EQ(f.control(next).visible, c.next) << c.mode << " " << c.month << "/" << c.year;
    }
}

TEST_F(Options, YearArrowsWorkWhileThePanelIsOpen) {
    start("YEARLY", 3, 1995);
    click("B_opt");
    click("I_nextYear");
    EXPECT_EQ(state().ShownYear, 1996);
    click("B_ok_options"); // the scroll bar still says 1995
    EXPECT_EQ(state().ShownYear, 1995);

    // Cancelling drops only what the panel holds. The arrow had already changed the state, so 1996
    // stays, whereas confirming above put back the 1995 of the scroll bar.
    click("B_opt");
    click("I_nextYear");
    click("B_esc_options");
    EXPECT_EQ(state().ShownYear, 1996);
}

// One click shows only its end result, so what changes counts, not in which order.
TEST_F(Options, OpeningAndClosingChangeThePanelTheFieldsAndTheFramesBehind) {
    start("MONTHLY", 3, 1995);
    std::set<std::string> changes;
    // The control is looked up when the notice arrives, so the line tells its new state: a frame
    // going from enabled to disabled is noted as "disable".
    model().subscribe([&](ControlId id, Property property) {
        const Control& c = model().get(id);
        if (property == Property::Visible)
            changes.insert((c.visible ? "show " : "hide ") + c.name);
        else if (property == Property::Enabled)
            changes.insert((c.enabled ? "enable " : "disable ") + c.name);
        else if (property == Property::Value || property == Property::Caption)
            changes.insert("set " + c.name); // an option group is set button by button: one line for all
    });
    const std::set<std::string> closing{"hide GB3D_options", "enable GB3D_bar", "enable GB3D_cal", "enable GB3D_hebdo"};
    click("B_opt");
    EXPECT_EQ(changes,
              (std::set<std::string>{"set RB3D_mode", "set SV_month", "set T_month", "set SV_year", "set T_year",
                                     "set Ch3D_WallPaper", "set Ch3D_Remind", "show GB3D_options", "disable GB3D_bar",
                                     "disable GB3D_cal", "disable GB3D_hebdo"}));
    // Both buttons must close the panel in the same way when nothing was altered. The changes are
    // cleared before each click because reopening the panel at the end of the loop has filled the
    // set again.
    for (const char* close : {"B_ok_options", "B_esc_options"}) {
        changes.clear();
        click(close);
        EXPECT_EQ(changes, closing) << close;
        click("B_opt");
    }
}

TEST_F(Options, TheChangeTestRedrawsOnlyWhenSomethingDiffers) {
    struct Case {
        const char* mode;
        int button, month, year; // what the panel holds when confirmed
        bool redrawn;
        int shownMonth, shownYear;
    } cases[] = {
        {"MONTHLY", 1, 3, 1995, false, 3, 1995}, {"MONTHLY", 1, 4, 1995, true, 4, 1995},
        {"MONTHLY", 1, 3, 1996, true, 3, 1996},  {"MONTHLY", 2, 3, 1995, true, 3, 1995},
        {"YEARLY", 2, 3, 1995, false, 3, 1995},  {"YEARLY", 2, 11, 1995, true, 3, 1995}, // month ignored
        {"YEARLY", 2, 11, 2001, true, 3, 2001},  {"WEEKLY", 0, 3, 1995, false, 3, 1995},
        {"WEEKLY", 0, 3, 2001, true, 3, 1995},   {"YEARLY", 0, 3, 1995, true, 3, 1995},
    };
    // The bars are compared with the state even in a mode that ignores them. A weekly window
    // confirmed with 3/2001 is drawn again, yet still shows 3/1995; a yearly one with 11/1995 is
    // drawn again and keeps month 3. A new mode is enough by itself.
    for (const Case& c : cases) {
        OptionsWindow f;
        f.start(c.mode, 3, 1995);
        f.click("B_opt");
        f.chooseMode(c.button);
        f.model()("SV_month").setValue(c.month);
        f.model()("SV_year").setValue(c.year);
        f.click("B_ok_options");
        const std::string trace = std::string(c.mode) + " -> " + std::to_string(c.button) + " " +
                                  std::to_string(c.month) + "/" + std::to_string(c.year);
        EXPECT_EQ(f.redrawn(), c.redrawn) << trace;
        EXPECT_EQ(std::make_pair(f.state().ShownMonth, f.state().ShownYear), std::make_pair(c.shownMonth, c.shownYear))
            << trace;
    }
}
