// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WindowFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dayscape;
using namespace dayscape::test;

namespace {

// Checks how an open window takes a new day. The tests set the fixture's clock, send a ClockTick
// to the form and then read what is drawn: today is the entry in black, so the helpers find it by
// colour in the monthly, weekly and yearly views. The DayCheck tests build their own windows to
// cover a tick on the same day, one that comes under an open panel or inside another handler, and
// the jobs launched at the change of day.
struct DayChange : ::testing::Test, WindowFixture {
    // The clock passes midnight and the window's periodic check of the clock comes.
    void nextDay(Date today) {
        // The clock has to move before the tick is sent, since a tick on an unchanged date does
        // nothing.
        clock.date = today;
        send("FM_cal", EventKind::ClockTick);
    }
    std::vector<std::string> blackCells() {
        std::vector<std::string> cells;
        // The grid has six weeks of seven cells. Hidden cells are left out, because their colour
        // says nothing about what the user sees. A list is returned so that a mark left behind on
        // the old day shows up as a second entry.
        for (int k = 0; k < 42; ++k) {
            if (control("PC3D_number", k).visible && control("PC3D_number", k).textColour == colours::Black)
                cells.push_back(control("PC3D_number", k).caption);
        }
        return cells;
    }
    std::vector<std::string> blackYearlyDays() {
        std::vector<std::string> days;
        for (const TextItem& item : control("P_year").drawing) {
            // The size and the first character pick the day numbers out of the other texts in the
            // picture. The month comes from the height by whole division: y from 410 to 609 gives
            // 1, and y from 2610 to 2809 gives 12.
            if (item.colour == colours::Black && item.points == 7 && item.text.front() != ' ')
                days.push_back(std::to_string((item.y - 210) / 200) + "/" + item.text);
        }
        return days;
    }
    int weekRowOfToday() {
        // Row 0 is Monday and row 6 Sunday; -1 means that no row is marked.
        for (int row = 0; row < 7; ++row) {
            if (control("PC3D_hNum", row).textColour == colours::Black)
                return row;
        }
        return -1;
    }
};

} // namespace

TEST_F(DayChange, TheMonthlyViewMarksTheNewDay) {
    start("MONTHLY", {1995, 3, 7});
    ASSERT_EQ(blackCells(), std::vector<std::string>{"7"});
    nextDay({1995, 3, 8});
    EXPECT_EQ(blackCells(), std::vector<std::string>{"8"});
    EXPECT_EQ(state().TodayDay, 8);

    // On the last day of a month the view follows today into the next month, and of the year too.
    nextDay({1995, 3, 31});
    nextDay({1995, 4, 1});
    EXPECT_EQ(control("PC3D_month").caption, "April");
    EXPECT_EQ(blackCells(), std::vector<std::string>{"1"});
    // December is put on display by hand before the clock jumps there, so that the step into
    // January starts with today's month shown, as the step from March to April did.
    state().ShownMonth = 12;
    nextDay({1995, 12, 31});
    nextDay({1996, 1, 1});
    EXPECT_EQ(control("FM_cal").caption, "Dayscape [1996]");
    EXPECT_EQ(control("PC3D_month").caption, "January");
    EXPECT_EQ(blackCells(), std::vector<std::string>{"1"});
}

TEST_F(DayChange, AMonthTheUserWentToStaysOnDisplay) {
    start("MONTHLY", {1995, 3, 31});
    click("I_next");
    click("I_next"); // May
    nextDay({1995, 4, 1});
    EXPECT_EQ(control("PC3D_month").caption, "May");
    // Today is 1 April, which is not in May, so no cell may be marked.
    EXPECT_TRUE(blackCells().empty());
    // April was not on display when the tick came, yet it marks the new day once the user goes
    // there.
    click("I_back");
    EXPECT_EQ(blackCells(), std::vector<std::string>{"1"});
}

TEST_F(DayChange, TheWeeklyViewTakesTheNewWeek) {
    start("WEEKLY", {1995, 3, 12}); // a Sunday, the last row
    ASSERT_EQ(weekRowOfToday(), 6);
    nextDay({1995, 3, 13});
    EXPECT_EQ(weekRowOfToday(), 0);
    EXPECT_EQ(control("PC3D_hNum", 0).caption, "13");
    EXPECT_EQ(control("PC3D_hNum", 6).caption, "19");
    // Week 1 of 1995 begins on Monday 2 January, and 13 March is 70 days later, which makes it
    // week 11.
    EXPECT_EQ(control("PC3D_NumWeek").caption, "11");
    // The day names count from Sunday as 1, while the rows of numbers count from Monday as 0. So
    // index 1 here is the name beside row 6, the row that was today before the tick.
    EXPECT_EQ(control("PC3D_hDay", 1).textColour, colours::Red) << "Sunday is no longer today";

    nextDay({1995, 4, 1}); // into the next month: the week of April
    EXPECT_EQ(control("PC3D_hMonth").caption, "April");
    // 1 April 1995 is a Saturday, hence row 5; rows 0 to 4 hold 27 to 31 March.
    EXPECT_EQ(control("PC3D_hNum", 5).caption, "1");
    EXPECT_FALSE(control("PC3D_hNum", 0).visible) << "March's days of that week stay out";
}

TEST_F(DayChange, TheYearlyViewMovesTodayAndFollowsIntoTheNewYear) {
    start("YEARLY", {1995, 12, 30});
    ASSERT_EQ(blackYearlyDays(), std::vector<std::string>{"12/30"});
    nextDay({1995, 12, 31});
    EXPECT_EQ(blackYearlyDays(), std::vector<std::string>{"12/31"});
    nextDay({1996, 1, 1});
    EXPECT_EQ(control("FM_cal").caption, "Dayscape [1996]");
    // The day is written with two digits, so the first of the month reads 01.
    EXPECT_EQ(blackYearlyDays(), std::vector<std::string>{"1/01"});
    EXPECT_TRUE(control("I_backYear").visible);
}

TEST(DayCheck, TheSameDayChangesNothing) {
    for (const char* mode : {"MONTHLY", "WEEKLY", "YEARLY"}) {
        WindowFixture fresh;
        fresh.clock.date = {1995, 3, 7};
        fresh.setting("Mode", mode);
        fresh.load();
        fresh.paint();
        int notices = 0;
        // Subscribing after load and paint leaves their notices out of the count: what is counted
        // comes from the tick alone.
        fresh.model().subscribe([&](ControlId, Property) { ++notices; });
        fresh.send("FM_cal", EventKind::ClockTick);
        EXPECT_EQ(notices, 0) << mode;
    }
}

// A panel works on the days it was opened on: the new day is drawn once it is closed.
TEST(DayCheck, AnOpenPanelIsRedrawnWhenItCloses) {
    struct Case {
        const char* open;
        int index;
        const char* close;
    };
    // March 1995 starts on a Wednesday, so FirstDayCol is 2 and cell 10 is 9 March, neither the
    // old today nor the new one. Both panels are closed once by cancelling and once by confirming,
    // since each way out has to catch up with the date.
    for (const Case& c : {Case{"PC3D_number", 10, "B_esc"}, Case{"PC3D_number", 10, "B_ok"},
                          Case{"B_opt", -1, "B_esc_options"}, Case{"B_opt", -1, "B_ok_options"}}) {
        SCOPED_TRACE(std::string(c.open) + " / " + c.close);
        WindowFixture f;
        f.clock.date = {1995, 3, 7};
        f.setting("Mode", "MONTHLY");
        f.load();
        f.click(c.open, c.index);
        f.clock.date = {1995, 3, 8};
        f.send("FM_cal", EventKind::ClockTick);
        EXPECT_EQ(f.state().TodayDay, 7) << "nothing is redrawn under the panel";
        EXPECT_EQ(f.control("PC3D_number", 8).textColour, colours::Black) << "7 March";
        f.click(c.close);
        EXPECT_EQ(f.state().TodayDay, 8);
        EXPECT_EQ(f.control("PC3D_number", 9).textColour, colours::Black) << "8 March";
        EXPECT_NE(f.control("PC3D_number", 8).textColour, colours::Black);
        // The day that was opened is still shown, so closing the panel brought the grid back with
        // the new date.
        EXPECT_TRUE(f.control("PC3D_number", 10).visible);
    }
}

TEST(DayCheck, ATickInsideAnotherHandlerWaitsForItsEnd) {
    WindowFixture f;
    f.clock.date = {1995, 3, 7};
    f.setting("Mode", "MONTHLY");
    f.load();
    // The about box runs within the handler of B_about, so a tick sent from here arrives before
    // that handler is done. The new date must be taken by the time click returns.
    f.dialogs.whileOpen = [&] {
        f.clock.date = {1995, 3, 8};
        f.send("FM_cal", EventKind::ClockTick);
        EXPECT_EQ(f.state().TodayDay, 7) << "nothing is redrawn while the about box runs";
    };
    f.click("B_about");
    EXPECT_EQ(f.state().TodayDay, 8);
    EXPECT_EQ(f.control("PC3D_number", 9).textColour, colours::Black);
}

// Where no timer of the session starts the day's jobs, the open window starts them at the new day,
// as the runs a timer would make; with a timer, or with both options off, it starts nothing.
TEST(DayCheck, TheWindowStartsTheDaysJobsWhereNoTimerDoes) {
    const std::vector<std::string> wallpaper{"launch /usr/bin/dayscape --wallpaper --config-dir /home/ann/cal/"};
    const std::vector<std::string> remind{"launch /usr/bin/dayscape --remind --config-dir /home/ann/cal/"};
    struct Case {
        bool userManager;
        int wallpaper, remind;
        std::vector<std::string> launched;
    };
    std::vector<std::string> both = wallpaper;
    both.push_back(remind[0]);
    // An option is on at -1 and off at 0. With both on, the wallpaper run is launched before the
    // reminder. The last case has both on but a user manager to run the timers, so nothing is
    // launched.
    const std::vector<Case> cases{
        {false, -1, 0, wallpaper}, {false, 0, -1, remind}, {false, -1, -1, both}, {false, 0, 0, {}}, {true, -1, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.userManager) + std::to_string(c.wallpaper) + std::to_string(c.remind));
        WindowFixture f;
        // The directory must reach the launched runs as --config-dir, or they would work on other
        // settings than this window.
        f.window.services.launch.configDir = "/home/ann/cal/";
        f.startup.offered.userManager = c.userManager;
        f.start("MONTHLY", {1995, 3, 7});
        f.state().UsingWallPaper = c.wallpaper;
        f.state().Remind = c.remind;
        f.send("FM_cal", EventKind::ClockTick);
        // The first tick comes with the date unchanged, which shows that it is the change of day
        // and not the tick that launches the jobs.
        EXPECT_TRUE(f.startup.calls().empty()) << "the same day";
        f.clock.date = {1995, 3, 8};
        f.send("FM_cal", EventKind::ClockTick);
        EXPECT_EQ(f.startup.calls(), c.launched);
    }
}
