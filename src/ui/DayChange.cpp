// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/DrawCal.h"
#include "core/Controls.h"
#include "core/Types.h"
#include "desktop/SessionJobs.h"
#include "ui/Handlers.h"
#include "ui/MainWindow.h"
#include "ui/Navigation.h"

namespace dayscape {

namespace {

constexpr int FirstYear = 1900;
constexpr int LastYear = 9999;

// The editor and the options panel work on the days they were opened on (the editor saves to the
// day of its cell or row), so the new day is drawn once they are closed.
bool panelOpen(const ControlModel& model) {
    return model.get(controls::GB3D_rv).visible || model.get(controls::GB3D_options).visible;
}

// A view of the old today's period moves on with today; one the user went to elsewhere stays.
void followToday(MainState& s, ControlModel& model, Date before, Date today) {
    if (today.year < FirstYear || today.year > LastYear)
        return;
    const bool weekly = s.ViewMode == MODE_WEEKLY;
    const bool monthly = s.ViewMode == MODE_MONTHLY && s.ShownMonth == before.month && s.ShownYear == before.year;
    const bool yearly = s.ViewMode == MODE_YEARLY && s.ShownYear == before.year;
    if (weekly || monthly) {
        s.ShownMonth = today.month;
        s.ShownYear = today.year;
    } else if (yearly) {
        s.ShownYear = today.year;
    }
    if (monthly)
        ShowMonthlyArrows(model, s.ShownMonth, s.ShownYear);
    else if (yearly)
        ShowYearlyArrows(model, s.ShownYear);
}

// Where no timer of the session starts them, the open window starts the new day's wallpaper and
// reminder itself, as the separate runs a timer would start.
void runDailyJobs(MainWindow& window) {
    Services& s = window.services;
    if (!s.startup || (window.state.UsingWallPaper != -1 && window.state.Remind != -1) ||
        !WindowRunsJobAtMidnight(s.startup->session()))
        return;
    if (window.state.UsingWallPaper == -1)
        s.startup->launch(JobArguments(SessionJob::Wallpaper, s.launch));
    if (window.state.Remind == -1)
        s.startup->launch(JobArguments(SessionJob::Reminder, s.launch));
}

} // namespace

void Form_ClockTick(MainWindow& window) {
    MainState& s = window.state;
    const Date today = window.services.clock.today();
    if (today == s.CheckedDay)
        return;
    if (panelOpen(window.model)) {
        window.clockCheckWaiting = true;
        return;
    }
    followToday(s, window.model, s.CheckedDay, today);
    s.CheckedDay = today;
    // The drawing takes today from the clock again, so the mark moves with it.
    ViewContext view = window.view();
    ClearCal(view);
    DrawCal(view, s.ShownMonth, s.ShownYear);
    runDailyJobs(window);
}

} // namespace dayscape
