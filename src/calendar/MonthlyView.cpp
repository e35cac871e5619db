// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/Dates.h"
#include "calendar/DayPaint.h"
#include "calendar/Descriptions.h"
#include "calendar/GridDays.h"
#include "calendar/Names.h"
#include "calendar/Views.h"
#include "core/Controls.h"
#include "core/Types.h"

namespace dayscape::views {

namespace {

// Six weeks of seven days. A month starting in the last column, 6, puts day 31 in cell 36, so the
// cell of each day from 1 to 31 exists.
constexpr int CellCount = 42;

} // namespace

// Reads state.FirstDayCol, so the column must already be that of this month. The loop visits the
// whole grid, which also takes the tab stop away from the cell that had it before.
void PlaceMonthlyKeyboard(ControlModel& model, MainState& state, int month, int year) {
    if (state.KeyYear != year || state.KeyMonth != month || !DayExists(year, month, state.KeyDay)) {
        state.KeyYear = year;
        state.KeyMonth = month;
        state.KeyDay = state.TodayYear == year && state.TodayMonth == month ? state.TodayDay : 1;
    }
    // With the first of the month in column 2, day 10 sits in cell 11.
    const int keyCell = state.FirstDayCol + state.KeyDay - 1;
    for (int k = 0; k < CellCount; ++k)
        setTabStop(model(controls::PC3D_number, k), k == keyCell);
}

// Only shows cells and never hides one, so ClearMonthly has to run before another month is drawn.
// Otherwise cells used only by the former month stay visible.
void DrawMonthly(ViewContext& view, int month, int year) {
    ControlModel& model = view.model;
    MainState& state = view.state;
    showOnlyFrame(model, controls::GB3D_cal);
    setCaption(model(controls::PC3D_month), GetMonth(state.LanguageCode, month, 10));
    setAccessibleName(model(controls::PC3D_month), MonthText(state.LanguageCode, year, month));
    setCaption(model(controls::PC3D_NumMonth), numberText(month));
    // Spanish names are still distinct at two characters, such as "Ma" and "Mi".
    const int headerLength = state.LanguageCode == LANG_SPANISH ? 2 : 3;
    for (int k = 1; k <= 7; ++k)
        setCaption(model(controls::PC3D_day, k), GetDay(state.LanguageCode, k, headerLength));

    // Has to precede every CellOfDay call below. A month starting on a Wednesday gives column 2,
    // so day 1 goes to cell 2 and day 31 to cell 32.
    state.FirstDayCol = ColumnOfWeekday(WeekdayOf(year, month, 1));
    for (int d = 1; d <= 31; ++d) {
        // Every month has 28 days, so only days 29 to 31 need the calendar lookup.
        if (d <= 28 || DayExists(year, month, d)) {
            ControlRef cell = model(controls::PC3D_number, CellOfDay(state, d));
            setCaption(cell, std::to_string(d));
            setVisible(cell, true);
        }
    }
    // The days are shown before any entry is read. Every one of the 31 days is read, also those the
    // month lacks: their cells take the colour but stay hidden, and RvColorIndex ends with day 31.
    for (int d = 1; d <= 31; ++d) {
        // Notes are read for the month in state, while dates are painted from the parameters. The
        // caller must keep both equal, or days would show the notes of another month.
        const std::optional<AppointmentEntry> entry = view.notes.ReadNote(state.ShownYear, state.ShownMonth, d);
        state.RvColorIndex = entry ? entry->colourIndex : 0;
        ControlRef cell = model(controls::PC3D_number, CellOfDay(state, d));
        // A day the month lacks must not reach PaintMonthDay, which would put a date such as 31
        // April into words.
        if (DayExists(year, month, d))
            PaintMonthDay(cell, state.LanguageCode, {year, month, d}, entry);
        else
            setBackColour(cell, GetColor(state.RvColorIndex));
    }
    PlaceMonthlyKeyboard(model, state, month, year);

    // This only adds the colour of today; ClearMonthly gives the cell its column colour back.
    if (state.TodayYear == state.ShownYear && state.TodayMonth == state.ShownMonth)
        setTextColour(model(controls::PC3D_number, CellOfDay(state, state.TodayDay)), colours::Today);
}

void ClearMonthly(ViewContext& view) {
    ControlModel& model = view.model;
    // The headers are numbered by weekday from Sunday, so the column has to be looked up: header 1
    // takes the colour of column 6.
    for (int k = 1; k <= 7; ++k)
        setTextColour(model(controls::PC3D_day, k), ColumnColour(ColumnOfWeekday(k)));
    for (int k = 0; k < CellCount; ++k) {
        ControlRef cell = model(controls::PC3D_number, k);
        setVisible(cell, false);
        setTextColour(cell, ColumnColour(k % 7));
    }
}

} // namespace dayscape::views
