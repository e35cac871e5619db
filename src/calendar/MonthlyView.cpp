// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/Dates.h"
#include "calendar/GridDays.h"
#include "calendar/Names.h"
#include "calendar/Views.h"
#include "core/Controls.h"
#include "core/Types.h"

namespace dayscape::views {

namespace {

constexpr int CellCount = 42;

} // namespace

void DrawMonthly(ViewContext& view, int month, int year) {
    ControlModel& model = view.model;
    MainState& state = view.state;
    showOnlyFrame(model, controls::GB3D_cal);
    setCaption(model(controls::PC3D_month), GetMonth(state.LanguageCode, month, 10));
    setCaption(model(controls::PC3D_NumMonth), numberText(month));
    const int headerLength = state.LanguageCode == LANG_SPANISH ? 2 : 3;
    for (int k = 1; k <= 7; ++k)
        setCaption(model(controls::PC3D_day, k), GetDay(state.LanguageCode, k, headerLength));

    state.FirstDayCol = ColumnOfWeekday(WeekdayOf(year, month, 1));
    for (int d = 1; d <= 31; ++d) {
        if (d <= 28 || DayExists(year, month, d)) {
            ControlRef cell = model(controls::PC3D_number, CellOfDay(state, d));
            setCaption(cell, std::to_string(d));
            setVisible(cell, true);
        }
    }
    // The days are shown before any entry is read. Every one of the 31 days is read, also those the
    // month lacks: their cells take the colour but stay hidden, and RvColorIndex ends with day 31.
    for (int d = 1; d <= 31; ++d) {
        const std::optional<AppointmentEntry> entry = view.notes.ReadNote(state.ShownYear, state.ShownMonth, d);
        state.RvColorIndex = entry ? entry->colourIndex : 0;
        setBackColour(model(controls::PC3D_number, CellOfDay(state, d)), GetColor(state.RvColorIndex));
    }

    if (state.TodayYear == state.ShownYear && state.TodayMonth == state.ShownMonth)
        setTextColour(model(controls::PC3D_number, CellOfDay(state, state.TodayDay)), colours::Today);
}

void ClearMonthly(ViewContext& view) {
    ControlModel& model = view.model;
    for (int k = 1; k <= 7; ++k)
        setTextColour(model(controls::PC3D_day, k), ColumnColour(ColumnOfWeekday(k)));
    for (int k = 0; k < CellCount; ++k) {
        ControlRef cell = model(controls::PC3D_number, k);
        setVisible(cell, false);
        setTextColour(cell, ColumnColour(k % 7));
    }
}

} // namespace dayscape::views
