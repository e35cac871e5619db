// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/Dates.h"

#include <gtest/gtest.h>

namespace dayscape {
namespace {

// An independent calendar: a day-by-day walk from 1 January 1900, a Monday, with its own leap rule
// and a week counter that turns over on every Sunday after 1 January.
struct Walk {
    // Weekdays count from 1 for Sunday to 7 for Saturday, so the walk starts at 2.
    int year = 1900, month = 1, day = 1;
    int weekday = 2; // Monday
    int week = 1;

    static bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
    static int length(int y, int m) {
        static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return m == 2 && leap(y) ? 29 : days[m - 1];
    }
    void next() {
        // Saturday wraps to Sunday: 7 % 7 + 1 gives 1, and any other weekday goes up by one.
        weekday = weekday % 7 + 1;
        if (++day > length(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
        // 1 January is tested before Sunday, so a year that opens on a Sunday stays in week 1. 1
        // January 1995 is such a day; in 2000 the 1st is a Saturday in week 1 and the 2nd already
        // opens week 2.
        if (month == 1 && day == 1)
            week = 1;
        else if (weekday == 1)
            ++week;
    }
};

TEST(DatesTest, AgreesWithAnIndependentWalkFrom1900To9999) {
    int maxWeek = 0;
    for (Walk w; w.year <= 9999; w.next()) {
        // Month lengths are compared once a month, on day 1, together with the days on either side
        // of the valid range: 0 and length + 1.
        if (w.day == 1) {
            const int length = Walk::length(w.year, w.month);
            ASSERT_EQ(DaysInMonth(w.year, w.month), length) << w.year << "-" << w.month;
            ASSERT_TRUE(DayExists(w.year, w.month, length));
            ASSERT_FALSE(DayExists(w.year, w.month, length + 1));
            ASSERT_FALSE(DayExists(w.year, w.month, 0));
        }
        ASSERT_EQ(WeekdayOf(w.year, w.month, w.day), w.weekday) << w.year << "-" << w.month << "-" << w.day;
        ASSERT_EQ(WeekNumber(w.year, w.month, w.day), w.week) << w.year << "-" << w.month << "-" << w.day;
        maxWeek = std::max(maxWeek, w.week);
    }
    // Week 54 needs a leap year that starts on a Saturday, as 2000 does: day 1 is alone in week 1,
    // days 2 to 365 fill 52 weeks, and day 366 opens the 54th. This proves that the walk met the
    // case.
    EXPECT_EQ(maxWeek, 54);
}

TEST(DatesTest, KnownDates) {
    struct Case {
        Date date;
        int weekday, week;
    };
    const Case cases[] = {
        {{1900, 1, 1}, 2, 1},    {{1995, 1, 1}, 1, 1},   {{2000, 1, 1}, 7, 1},    {{2000, 1, 2}, 1, 2},
        {{2000, 12, 31}, 1, 54}, {{2000, 2, 29}, 3, 10}, {{9999, 12, 31}, 6, 53}, {{9999, 1, 1}, 6, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeekdayOf(c.date.year, c.date.month, c.date.day), c.weekday) << c.date.year;
        EXPECT_EQ(WeekNumber(c.date.year, c.date.month, c.date.day), c.week) << c.date.year;
    }
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    // A month outside 1 to 12 has no days, so no day in it exists either.
    EXPECT_EQ(DaysInMonth(1995, 13), 0);
    EXPECT_FALSE(DayExists(1995, 0, 1));
}

TEST(DatesTest, ColumnsRunMondayToSunday) {
    const int columnOf[] = {6, 0, 1, 2, 3, 4, 5}; // weekday 1 (Sunday) .. 7 (Saturday)
    for (int weekday = 1; weekday <= 7; ++weekday) {
        const int column = ColumnOfWeekday(weekday);
        EXPECT_EQ(column, columnOf[weekday - 1]);
        EXPECT_EQ(WeekdayOfColumn(column), weekday);
        EXPECT_EQ(IsWeekendColumn(column), weekday == 1 || weekday == 7);
    }
    // January 1995 starts on a Sunday: day 1 at grid position 6, day 31 at position 36.
    const int firstColumn = ColumnOfWeekday(WeekdayOf(1995, 1, 1));
    EXPECT_EQ(firstColumn, 6);
    EXPECT_EQ(firstColumn + 31 - 1, 36);
}

// Only 1 to 4 have a colour of their own; 0, negative numbers and both ends of the 16-bit range
// give light grey. Blue is the high byte and red the low one, so 0x00FFFF is yellow.
TEST(DatesTest, GetColorFallsBackToLightGrey) {
    const std::pair<int, Colour> cases[] = {
        {0, 0xC0C0C0}, {1, 0x00FFFF},  {2, 0x00FF00},     {3, 0xFFFF00},      {4, 0xFF00FF},
        {5, 0xC0C0C0}, {-1, 0xC0C0C0}, {32767, 0xC0C0C0}, {-32768, 0xC0C0C0},
    };
    for (auto [index, colour] : cases)
        EXPECT_EQ(GetColor(index), colour) << index;
}

} // namespace
} // namespace dayscape
