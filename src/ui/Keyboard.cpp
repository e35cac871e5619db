// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Keyboard.h"

#include "appointments/Editor.h"
#include "calendar/Dates.h"
#include "calendar/DrawCal.h"
#include "core/Controls.h"
#include "ui/Handlers.h"
#include "ui/MainWindow.h"
#include "ui/Navigation.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace dayscape {

namespace {

using modifiers::Ctrl;

// Turns keys and wheel steps into moves of the day, week row, year or scroll bar. Each key or
// wheel handler asks reacts whether its control can be used, then calls a click or change handler
// or makes the move itself. Day moves run through goToDay, which stores the target in the state,
// redraws if the month differs and focuses the cell last, so the focus follows the state. Day
// moves outside these two dates are dropped, while year steps and the month wheel stop at the
// limits.
constexpr Date FirstDay{1900, 1, 1};
constexpr Date LastDay{9999, 12, 31};

// Compares the whole chord, modifiers included, so an arrow held with Ctrl does not count as the
// plain arrow.
bool plain(KeyChord chord, Key key) { return chord == KeyChord{key}; }

// The control can react: keys from a control the user cannot click do nothing either.
bool reacts(const MainWindow& window, ControlName control) {
    const ControlId id = window.model.id(control);
    return window.model.isEffectivelyVisible(id) && window.model.isEffectivelyEnabled(id);
}

bool panelOpen(const MainWindow& window) {
    return window.model.get(controls::GB3D_rv).visible || window.model.get(controls::GB3D_options).visible;
}

Date addDays(Date date, int days) {
    using namespace std::chrono;
    // sys_days is a running count of days, so the sum crosses month ends, year ends and leap days
    // by itself: 28 February 2024 plus 1 is the 29th, and 31 December 2023 plus 7 is 7 January
    // 2024.
    const sys_days moved = sys_days(year_month_day{year{date.year}, month{static_cast<unsigned>(date.month)},
                                                   day{static_cast<unsigned>(date.day)}}) +
                           std::chrono::days{days};
    const year_month_day result{moved};
    return {static_cast<int>(result.year()), static_cast<int>(static_cast<unsigned>(result.month())),
            static_cast<int>(static_cast<unsigned>(result.day()))};
}

// The same day of another month, or that month's last day when it is shorter.
Date addMonths(Date date, int months) {
    // Counts months with January as 0, so one division handles the turn of the year: January 2024
    // minus 1 gives 24288 - 1 = 24287, which is year 2023 with remainder 11, hence month 12.
    const int total = date.year * 12 + (date.month - 1) + months;
    const int year = total / 12;
    const int month = total % 12 + 1;
    // 31 January 2024 plus one month becomes 29 February; going back from there gives 29 January,
    // as the original day is not remembered.
    return {year, month, std::min(date.day, DaysInMonth(year, month))};
}

// Redraws the monthly view for another month, with the arrows as the rule wants them there.
void showMonth(MainWindow& window, int month, int year) {
    MainState& s = window.state;
    ViewContext view = window.view();
    // The old month is cleared while the state still names it; only then may ShownMonth and
    // ShownYear change.
    ClearCal(view);
    s.ShownMonth = month;
    s.ShownYear = year;
    ShowMonthlyArrows(window.model, month, year);
    DrawCal(view, month, year);
}

// Gives the control the keyboard unless it has it already, so that a handler that changed nothing
// sends no notice either.
void giveKeyboard(ControlModel& model, ControlName control) {
    const ControlId id = model.id(control);
    if (model.focused() != id)
        model.at(id).focus();
}

void focusKeyCell(MainWindow& window) {
    const MainState& s = window.state;
    // Day to cell: with FirstDayCol 3, day 1 is cell 3 and day 31 is cell 33. KeyDay must be at
    // least 1, and FirstDayCol must belong to the month on display, so a change of month is drawn
    // before this runs.
    giveKeyboard(window.model, controls::PC3D_number[s.FirstDayCol + s.KeyDay - 1]);
}

// Moves the keyboard to a day, showing its month when it is another; nothing beyond the calendar's
// first and last day.
void goToDay(MainWindow& window, Date target) {
    // The move is dropped whole, not shortened: Up on 3 January 1900 stays on the 3rd instead of
    // going to the 1st.
    if (target < FirstDay || target > LastDay)
        return;
    MainState& s = window.state;
    // PlaceKeyboard receives only the view, so the new day has to be in the state before it is
    // called.
    s.KeyYear = target.year;
    s.KeyMonth = target.month;
    s.KeyDay = target.day;
    if (target.year != s.ShownYear || target.month != s.ShownMonth) {
        showMonth(window, target.month, target.year);
    } else {
        ViewContext view = window.view();
        PlaceKeyboard(view);
    }
    focusKeyCell(window);
}

void stepYears(MainWindow& window, int years) {
    MainState& s = window.state;
    // A step too far ends at the limit: from 9998, three years later is 9999. At the limit itself
    // the year is unchanged and nothing is redrawn.
    const int year = std::clamp(s.ShownYear + years, FirstDay.year, LastDay.year);
    if (year == s.ShownYear)
        return;
    ViewContext view = window.view();
    ClearCal(view);
    s.ShownYear = year;
    ShowYearlyArrows(window.model, year);
    DrawCal(view, s.ShownMonth, year);
}

} // namespace

void PC3D_number_KeyDown(MainWindow& window, int index, KeyChord chord) {
    if (!reacts(window, controls::PC3D_number[index]))
        return;
    MainState& s = window.state;
    // Cell to day, the reverse of focusKeyCell: with FirstDayCol 3, cell 3 is day 1.
    const Date key{s.ShownYear, s.ShownMonth, index + 1 - s.FirstDayCol};
    // Ctrl must be the only modifier. With a second one held, neither this nor the test for no
    // modifiers is true, and the page keys do nothing.
    const bool ctrl = chord.modifiers == Ctrl;
    if (plain(chord, Key::Enter) || plain(chord, Key::Space))
        PC3D_number_Click(window, index);
    else if (plain(chord, Key::Left))
        goToDay(window, addDays(key, -1));
    else if (plain(chord, Key::Right))
        goToDay(window, addDays(key, 1));
    else if (plain(chord, Key::Up))
        goToDay(window, addDays(key, -7));
    else if (plain(chord, Key::Down))
        goToDay(window, addDays(key, 7));
    else if (chord.key == Key::PageUp && (ctrl || chord.modifiers == 0))
        goToDay(window, addMonths(key, ctrl ? -12 : -1));
    else if (chord.key == Key::PageDown && (ctrl || chord.modifiers == 0))
        goToDay(window, addMonths(key, ctrl ? 12 : 1));
    else if (plain(chord, Key::Home))
        goToDay(window, window.services.clock.today());
}

void PC3D_hRV_KeyDown(MainWindow& window, int index, KeyChord chord) {
    if (!reacts(window, controls::PC3D_hRV[index]))
        return;
    MainState& s = window.state;
    if (plain(chord, Key::Enter) || plain(chord, Key::Space)) {
        PC3D_hRV_Click(window, index);
        return;
    }
    // Rows of days outside the month on display are hidden; the keyboard passes over them.
    const int direction = plain(chord, Key::Up) ? -1 : plain(chord, Key::Down) ? 1 : 0;
    int row = index;
    if (direction != 0) {
        // If no visible row is left in that direction, row keeps its starting value and the
        // keyboard stays where it was.
        for (int next = index + direction; next >= 0 && next < 7; next += direction) {
            if (window.model.get(controls::PC3D_hRV, next).visible) {
                row = next;
                break;
            }
        }
    } else if (plain(chord, Key::Home)) {
        row = s.FirstDayCol;
    } else {
        return;
    }
    // Stored before PlaceKeyboard, which can learn the new row only through the view.
    s.KeyRow = row;
    ViewContext view = window.view();
    PlaceKeyboard(view);
    window.model(controls::PC3D_hRV, row).focus();
}

void P_year_KeyDown(MainWindow& window, KeyChord chord) {
    if (!reacts(window, controls::P_year))
        return;
    // Ctrl makes no difference here: a page key moves one year with or without it.
    const bool pageKey = chord.modifiers == 0 || chord.modifiers == Ctrl;
    if (chord.key == Key::PageUp && pageKey)
        stepYears(window, -1);
    else if (chord.key == Key::PageDown && pageKey)
        stepYears(window, 1);
    else if (plain(chord, Key::Home))
        stepYears(window, window.services.clock.today().year - window.state.ShownYear);
}

namespace {

// Right, Down and PageDown go later, Left, Up and PageUp earlier, as the bar's arrows do; Home and
// End go to its ends. The new value is a change of the bar, as a click on its arrows would be.
bool moveBar(ControlRef bar, KeyChord chord) {
    if (chord.modifiers != 0)
        return false;
    const Control& c = bar.get();
    int value = c.value;
    switch (chord.key) {
    case Key::Right:
    case Key::Down: value += 1; break;
    case Key::Left:
    case Key::Up: value -= 1; break;
    case Key::PageDown: value += c.largeChange; break;
    case Key::PageUp: value -= c.largeChange; break;
    case Key::Home: value = c.minimum; break;
    case Key::End: value = c.maximum; break;
    default: return false;
    }
    // Clamping comes before the comparison, so a key pressed at the end of the bar counts as no
    // change and the caller skips its change handler.
    value = std::clamp(value, c.minimum, c.maximum);
    if (value == c.value)
        return false;
    bar.setValue(value);
    return true;
}

} // namespace

void SV_month_KeyDown(MainWindow& window, KeyChord chord) {
    // moveBar only sets the value; the change handler then brings the month's text and accessible
    // name into line with it.
    if (reacts(window, controls::SV_month) && moveBar(window.model(controls::SV_month), chord))
        SV_month_Change(window);
}

void SV_year_KeyDown(MainWindow& window, KeyChord chord) {
    if (reacts(window, controls::SV_year) && moveBar(window.model(controls::SV_year), chord))
        SV_year_Change(window);
}

void PC3D_color_KeyDown(MainWindow& window, int index, KeyChord chord) {
    if (!reacts(window, controls::PC3D_color[index]))
        return;
    if (plain(chord, Key::Space) || plain(chord, Key::Enter)) {
        PC3D_color_Click(window, index);
        return;
    }
    // The swatches are one group of choices: the arrows pick the neighbour, as in a group of options.
    const int direction = plain(chord, Key::Left) || plain(chord, Key::Up)      ? -1
                          : plain(chord, Key::Right) || plain(chord, Key::Down) ? 1
                                                                                : 0;
    const int next = index + direction;
    // The arrows stop at the first and last swatch and do not wrap round.
    if (direction == 0 || next < 0 || next >= static_cast<int>(NoteColours.size()))
        return;
    // The neighbour is chosen through the click handler, so arrow and mouse take the same path,
    // and the focus follows afterwards.
    PC3D_color_Click(window, next);
    window.model(controls::PC3D_color, next).focus();
}

void GB3D_cal_Wheel(MainWindow& window, int steps) {
    if (steps == 0 || !reacts(window, controls::GB3D_cal) || window.state.ViewMode != MODE_MONTHLY)
        return;
    const MainState& s = window.state;
    // Uses the month count of addMonths, limited to January 1900 (22800) and December 9999
    // (119999), so a fast turn of the wheel stops at the limit.
    const int total =
        std::clamp(s.ShownYear * 12 + (s.ShownMonth - 1) + steps, FirstDay.year * 12, LastDay.year * 12 + 11);
    if (total == s.ShownYear * 12 + (s.ShownMonth - 1))
        return;
    showMonth(window, total % 12 + 1, total / 12);
}

void GB3D_year_Wheel(MainWindow& window, int steps) {
    if (steps != 0 && reacts(window, controls::GB3D_year) && window.state.ViewMode == MODE_YEARLY)
        stepYears(window, steps);
}

bool CalendarHasKeyboard(const MainWindow& window) {
    const ControlId focused = window.model.focused();
    if (focused < 0)
        return false;
    // Only the name is compared, without an index, so the focus on any day cell or week row
    // counts.
    const std::string& name = window.model.get(focused).name;
    return name == controls::PC3D_number.name || name == controls::PC3D_hRV.name || name == controls::P_year.name;
}

void GiveCalendarTheKeyboard(MainWindow& window) {
    if (panelOpen(window))
        return;
    const MainState& s = window.state;
    ControlModel& model = window.model;
    // With KeyDay below 1, or KeyRow below 0 in the weekly view, there is no cell or row to focus,
    // and the focus is left alone.
    if (s.ViewMode == MODE_MONTHLY && s.KeyDay > 0)
        focusKeyCell(window);
    else if (s.ViewMode == MODE_WEEKLY && s.KeyRow >= 0)
        giveKeyboard(model, controls::PC3D_hRV[s.KeyRow]);
    else if (s.ViewMode == MODE_YEARLY)
        giveKeyboard(model, controls::P_year);
}

} // namespace dayscape
