// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/DrawCal.h"

#include "calendar/Dates.h"
#include "calendar/Names.h"
#include "calendar/Views.h"
#include "core/Controls.h"
#include "core/Types.h"

#include <string>

namespace dayscape {

namespace {

std::string windowCaption(int year) { return std::string(ProductTitle) + " [" + std::to_string(year) + "]"; }

} // namespace

namespace views {

void setCaption(ControlRef control, std::string caption) {
    if (control->caption != caption)
        control.setCaption(std::move(caption));
}

void setVisible(ControlRef control, bool visible) {
    if (control->visible != visible)
        control.setVisible(visible);
}

void setBackColour(ControlRef control, Colour colour) {
    if (control->back != colour)
        control.setBackColour(colour);
}

void setTextColour(ControlRef control, Colour colour) {
    if (control->textColour != colour)
        control.setTextColour(colour);
}

void setTabStop(ControlRef control, bool tabStop) {
    if (control->tabStop != tabStop)
        control.setTabStop(tabStop);
}

void setAccessibleName(ControlRef control, std::string name) {
    if (control->accessibleName != name)
        control.setAccessibleName(std::move(name));
}

void showOnlyFrame(ControlModel& model, ControlName frame) {
    for (ControlName view : {controls::GB3D_cal, controls::GB3D_hebdo, controls::GB3D_year})
        setVisible(model(view), view.id == frame.id);
}

std::string numberText(int number) { return " " + std::to_string(number); }

} // namespace views

void DrawCal(ViewContext& view, int month, int year) {
    // One clock reading serves the whole drawing, so the weekday, the week number and the day of
    // today cannot disagree when the drawing runs across midnight. The program stays open for days:
    // keeping the date of the start would put the weekly day numbers under the wrong weekdays.
    const Date today = view.clock.today();
    view.state.TodayYear = today.year;
    view.state.TodayMonth = today.month;
    view.state.TodayDay = today.day;
    // The yearly view is drawn from the paint handler: the views write only values that differ, so
    // a repaint does not ask for the next one.
    views::setCaption(view.model.form(), windowCaption(year));

    const std::string& mode = view.state.ViewMode;
    if (mode == MODE_MONTHLY)
        views::DrawMonthly(view, month, year);
    else if (mode == MODE_WEEKLY)
        views::DrawWeekly(view, month, today);
    else if (mode == MODE_YEARLY)
        views::DrawYearly(view, year, today);
}

void PlaceKeyboard(ViewContext& view) {
    MainState& state = view.state;
    if (state.ViewMode == MODE_MONTHLY)
        views::PlaceMonthlyKeyboard(view.model, state, state.ShownMonth, state.ShownYear);
    else if (state.ViewMode == MODE_WEEKLY)
        views::PlaceWeeklyKeyboard(view.model, state);
}

void ClearCal(ViewContext& view) {
    if (view.state.ViewMode == MODE_YEARLY)
        views::ClearYearly(view);
    else
        views::ClearMonthly(view);
}

} // namespace dayscape
