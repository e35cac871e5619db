// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/Dates.h"

#include <chrono>

namespace dayscape {

namespace {

// Works out weekdays, month lengths and week numbers with std::chrono, and maps colour indexes to
// colours. DaysInMonth gives 0 for a month outside 1 to 12, which makes DayExists false for any
// day of it. WeekdayOf and WeekNumber make no such check and need a real date.
std::chrono::year_month_day ymd(int year, int month, int day) {
    return std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
           std::chrono::day{static_cast<unsigned>(day)};
}

} // namespace

int WeekdayOf(int year, int month, int day) {
    // std::chrono counts Sunday as 0.
    return static_cast<int>(std::chrono::weekday{std::chrono::sys_days{ymd(year, month, day)}}.c_encoding()) + 1;
}

int DaysInMonth(int year, int month) {
    if (month < 1 || month > 12)
        return 0;
    auto last = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / std::chrono::last;
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

bool DayExists(int year, int month, int day) { return day >= 1 && day <= DaysInMonth(year, month); }

int WeekNumber(int year, int month, int day) {
    using namespace std::chrono;
    const sys_days date{ymd(year, month, day)};
    const sys_days newYear{ymd(year, 1, 1)};
    const int dayOfYear = static_cast<int>((date - newYear).count()) + 1;
    const int firstWeekday = WeekdayOf(year, 1, 1);
    // The term firstWeekday - 1 counts the days of week 1 that fall before 1 January. For 31
    // December 2000 that is (365 + 6) / 7 + 1 = 54.
    return ((dayOfYear - 1) + (firstWeekday - 1)) / 7 + 1;
}

Colour GetColor(int index) {
    if (index < 0 || index >= static_cast<int>(NoteColours.size()))
        return colours::LightGrey;
    return NoteColours[static_cast<std::size_t>(index)];
}

} // namespace dayscape
