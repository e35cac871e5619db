// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Navigation.h"
#include "calendar/DrawCal.h"
#include "calendar/Names.h"
#include "core/Controls.h"
#include "ui/AccessibleTexts.h"
#include "ui/Handlers.h"
#include "ui/MainWindow.h"

#include <string>
#include <string_view>

namespace dayscape {

namespace {

// Moves the shown period by one month or year, redraws it and keeps the arrows within January 1900
// to December 9999. The arrow handlers do not test the limit before a step, so the range depends
// on an arrow being hidden as soon as its limit is reached. The scroll bar handlers are separate:
// they refresh texts and leave the shown period alone.
constexpr int FirstYear = 1900;
constexpr int LastYear = 9999;

// Each step clears before it changes the period and draws after it. The change tells whether it
// reached the limit its arrow leads to, where that arrow goes; the opposite arrow always comes back,
// since a step leaves the other limit behind.
template <typename Change> void step(MainWindow& window, ControlName arrow, ControlName opposite, Change change) {
    ViewContext view = window.view();
    ClearCal(view);
    ControlModel& model = window.model;
    // change both alters the state and reports the limit, so it must run exactly once, between
    // ClearCal and DrawCal.
    if (change(window.state))
        model(arrow).setVisible(false);
    if (!model.get(opposite).visible)
        model(opposite).setVisible(true);
    DrawCal(view, window.state.ShownMonth, window.state.ShownYear);
}

} // namespace

void I_back_Click(MainWindow& window) {
    step(window, controls::I_back, controls::I_next, [](MainState& s) {
        // January 2024 goes to December 2023. February 1900 goes to January 1900, which returns
        // true and hides I_back.
        if (s.ShownMonth == 1) {
            s.ShownMonth = 12;
            s.ShownYear -= 1;
        } else {
            s.ShownMonth -= 1;
        }
        return s.ShownYear == FirstYear && s.ShownMonth == 1;
    });
}

void I_next_Click(MainWindow& window) {
    step(window, controls::I_next, controls::I_back, [](MainState& s) {
        if (s.ShownMonth == 12) {
            s.ShownMonth = 1;
            s.ShownYear += 1;
        } else {
            s.ShownMonth += 1;
        }
        return s.ShownYear == LastYear && s.ShownMonth == 12;
    });
}

void I_backYear_Click(MainWindow& window) {
    step(window, controls::I_backYear, controls::I_nextYear, [](MainState& s) {
        // 1901 becomes 1900 and hides I_backYear; ShownMonth is kept.
        s.ShownYear -= 1;
        return s.ShownYear == FirstYear;
    });
}

void I_nextYear_Click(MainWindow& window) {
    step(window, controls::I_nextYear, controls::I_backYear, [](MainState& s) {
        s.ShownYear += 1;
        return s.ShownYear == LastYear;
    });
}

void SV_month_Change(MainWindow& window) {
    // The value is read from the bar and not from ShownMonth, which stays as it is until the
    // options are confirmed, so cancelling them leaves the calendar's month unchanged.
    const int month = window.model.get(controls::SV_month).value;
    window.model(controls::T_month).setCaption(GetMonth(window.state.LanguageCode, month, 10));
    window.model(controls::SV_month).setAccessibleName(MonthBarName(window.state.LanguageCode, month));
}

void SV_year_Change(MainWindow& window) {
    const int year = window.model.get(controls::SV_year).value;
    window.model(controls::T_year).setCaption(std::to_string(year));
    window.model(controls::SV_year).setAccessibleName(YearBarName(window.state.LanguageCode, year));
}

void ShowMonthlyArrows(ControlModel& model, int month, int year) {
    // Both arrows are set outright, since a jump to another period can start from any combination
    // of shown and hidden arrows.
    model(controls::I_back).setVisible(!(year == FirstYear && month == 1));
    model(controls::I_next).setVisible(!(year == LastYear && month == 12));
}

void ShowYearlyArrows(ControlModel& model, int year) {
    model(controls::I_backYear).setVisible(year > FirstYear);
    model(controls::I_nextYear).setVisible(year < LastYear);
}

} // namespace dayscape
