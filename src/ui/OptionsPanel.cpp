// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/DrawCal.h"
#include "core/Controls.h"
#include "core/PanelFrames.h"
#include "core/Types.h"
#include "ui/Handlers.h"
#include "ui/Keyboard.h"
#include "ui/MainWindow.h"
#include "ui/Navigation.h"

#include <array>
#include <string_view>

namespace dayscape {

namespace {

// Option buttons and check boxes hold -1 when on and 0 when off.
constexpr int On = -1;
constexpr int Off = 0;

constexpr std::array<std::string_view, 3> modeOfButton{MODE_WEEKLY, MODE_MONTHLY, MODE_YEARLY};

void selectModeButton(ControlModel& model, int selected) {
    for (int i = 0; i < 3; ++i)
        model(controls::RB3D_mode, i).setValue(i == selected ? On : Off);
}

int selectedModeButton(const ControlModel& model) {
    for (int i = 0; i < 2; ++i) {
        if (model.get(controls::RB3D_mode, i).value != Off)
            return i;
    }
    return 2;
}

void closePanel(MainWindow& window) {
    ControlModel& model = window.model;
    model(controls::GB3D_options).setVisible(false);
    EnableFramesBehindPanel(model, true);
    // The keyboard goes back where it was when the panel opened: the calendar (on its day, in the
    // view now on display) or the control that opened the panel.
    const ControlId before = window.state.FocusBeforeOptions;
    if (before >= 0) {
        model.at(before).focus();
        if (CalendarHasKeyboard(window))
            GiveCalendarTheKeyboard(window);
    }
}

void takeOverPeriod(MainWindow& window, int month, int year) {
    MainState& s = window.state;
    if (s.ViewMode == MODE_WEEKLY) {
        // One clock reading, so month and year name the same day.
        const Date today = window.services.clock.today();
        s.ShownMonth = today.month;
        s.ShownYear = today.year;
        s.TodayMonth = s.ShownMonth;
        s.TodayYear = s.ShownYear;
    } else if (s.ViewMode == MODE_MONTHLY) {
        s.ShownMonth = month;
        s.ShownYear = year;
        ShowMonthlyArrows(window.model, s.ShownMonth, s.ShownYear);
    } else {
        s.ShownYear = year;
        ShowYearlyArrows(window.model, s.ShownYear);
    }
}

} // namespace

void B_opt_Click(MainWindow& window) {
    MainState& s = window.state;
    ControlModel& model = window.model;
    s.ModeBeforeOptions = s.ViewMode;
    s.FocusBeforeOptions = model.focused();
    selectModeButton(model, s.ViewMode == MODE_WEEKLY ? 0 : s.ViewMode == MODE_MONTHLY ? 1 : 2);
    // The text panels show the values even when a scroll bar already held them.
    model(controls::SV_month).setValue(s.ShownMonth);
    SV_month_Change(window);
    model(controls::SV_year).setValue(s.ShownYear);
    SV_year_Change(window);
    model(controls::Ch3D_WallPaper).setValue(s.UsingWallPaper == -1 ? On : Off);
    model(controls::Ch3D_Remind).setValue(s.Remind == -1 ? On : Off);
    model(controls::GB3D_options).setVisible(true);
    EnableFramesBehindPanel(model, false);
    // The keyboard starts where the panel's order starts: the month bar.
    model(controls::SV_month).focus();
}

void B_ok_options_Click(MainWindow& window) {
    MainState& s = window.state;
    ControlModel& model = window.model;
    s.ViewMode = std::string(modeOfButton[static_cast<std::size_t>(selectedModeButton(model))]);
    s.UsingWallPaper = model.get(controls::Ch3D_WallPaper).value != Off ? -1 : 0;
    s.Remind = model.get(controls::Ch3D_Remind).value != Off ? -1 : 0;

    const int month = model.get(controls::SV_month).value;
    const int year = model.get(controls::SV_year).value;
    if (month != s.ShownMonth || year != s.ShownYear || s.ViewMode != s.ModeBeforeOptions) {
        takeOverPeriod(window, month, year);
        ViewContext view = window.view();
        ClearCal(view);
        DrawCal(view, s.ShownMonth, s.ShownYear);
    }
    closePanel(window);
}

void B_esc_options_Click(MainWindow& window) { closePanel(window); }

} // namespace dayscape
