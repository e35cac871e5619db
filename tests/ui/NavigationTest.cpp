// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WindowFixture.h"

#include <gtest/gtest.h>

using namespace dayscape;
using namespace dayscape::test;

namespace {

// Clicks the month and year arrows and moves the scroll bars of the options panel, then checks the
// period, the captions and which arrows remain visible. `start` loads and paints the window in one
// mode and afterwards writes the month and year into the state without drawing. The screen
// therefore catches up with the chosen period only at the first arrow click.
struct Navigation : ::testing::Test, WindowFixture {
    void start(const char* mode, int month, int year) {
        setting("Mode", mode);
        load();
        paint();
        state().ShownMonth = month;
        state().ShownYear = year;
    }
    void clickTimes(const char* arrow, int times) {
        for (int i = 0; i < times; ++i)
            click(arrow);
    }
    std::pair<int, int> period() { return {state().ShownMonth, state().ShownYear}; }
};

} // namespace

TEST_F(Navigation, MonthArrowsStopAtJanuary1900) {
    start("MONTHLY", 1, 1901);
    click("I_back");
    EXPECT_EQ(period(), std::make_pair(12, 1900));
    EXPECT_TRUE(control("I_back").visible);
    // Eleven steps back from December 1900 reach month 12 - 11 = 1, the earliest period, where the
    // arrow hides itself.
    clickTimes("I_back", 11);
    EXPECT_EQ(period(), std::make_pair(1, 1900));
    EXPECT_FALSE(control("I_back").visible);
    click("I_next");
    EXPECT_EQ(period(), std::make_pair(2, 1900));
    EXPECT_TRUE(control("I_back").visible);
}

TEST_F(Navigation, MonthArrowsStopAtDecember9999) {
    start("MONTHLY", 11, 9999);
    click("I_next");
    EXPECT_EQ(period(), std::make_pair(12, 9999));
    EXPECT_FALSE(control("I_next").visible);
    click("I_back");
    EXPECT_TRUE(control("I_next").visible);
}

TEST_F(Navigation, MonthArrowsWrapTheYearAndRedraw) {
    start("MONTHLY", 12, 1995);
    click("I_next");
    EXPECT_EQ(period(), std::make_pair(1, 1996));
    EXPECT_EQ(control("FM_cal").caption, "Dayscape [1996]");
    EXPECT_EQ(control("PC3D_month").caption, "January");
    // 1 January 1996 is a Monday: the grid starts in the first cell and nothing of December stays.
    EXPECT_EQ(control("PC3D_number", 0).caption, "1");
    // With the 1st in cell 0, the 31 days of January fill cells 0 to 30, so cell 31 is the first
    // one after the month.
    EXPECT_FALSE(control("PC3D_number", 31).visible);
}

TEST_F(Navigation, YearArrowsStopAt1900And9999AndKeepTheMonth) {
    start("YEARLY", 3, 1901);
    click("I_backYear");
    EXPECT_EQ(period(), std::make_pair(3, 1900));
    EXPECT_FALSE(control("I_backYear").visible);
    click("I_nextYear");
    EXPECT_TRUE(control("I_backYear").visible);

    state().ShownYear = 9998;
    click("I_nextYear");
    EXPECT_EQ(state().ShownYear, 9999);
    EXPECT_FALSE(control("I_nextYear").visible);

    state().ShownYear = 1995;
    // 1995 + 11 = 2006: the steps cross the century, and the month stays at 3.
    clickTimes("I_nextYear", 11);
    EXPECT_EQ(period(), std::make_pair(3, 2006));
}

TEST_F(Navigation, TextPanelsFollowTheScrollBars) {
    setting("Country", "SP");
    load();
    // The value is set first and the event sent by hand after it. Scroll and Change must both
    // refresh the text, so the year is tried with each.
    model()("SV_month").setValue(9);
    send("SV_month", EventKind::Scroll);
    EXPECT_EQ(control("T_month").caption, "Septiembre");
    model()("SV_year").setValue(1995);
    send("SV_year", EventKind::Scroll);
    EXPECT_EQ(control("T_year").caption, "1995");
    model()("SV_year").setValue(2001);
    send("SV_year", EventKind::Change);
    EXPECT_EQ(control("T_year").caption, "2001");
}
