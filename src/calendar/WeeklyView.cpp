// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/Dates.h"
#include "calendar/DayPaint.h"
#include "calendar/Descriptions.h"
#include "calendar/GridDays.h"
#include "calendar/Names.h"
#include "calendar/Views.h"
#include "core/Controls.h"

namespace dayscape::views {

void DrawWeekly(ViewContext& view, int month, Date today) {
    ControlModel& model = view.model;
    MainState& state = view.state;
    showOnlyFrame(model, controls::GB3D_hebdo);
    setCaption(model(controls::PC3D_hMonth), GetMonth(state.LanguageCode, month, 10));
    setCaption(model(controls::PC3D_hNumMonth), numberText(month));
    setAccessibleName(model(controls::PC3D_hMonth), MonthText(state.LanguageCode, state.ShownYear, month));
    const int week = WeekNumber(today.year, today.month, today.day);
    setCaption(model(controls::PC3D_NumWeek), std::to_string(week));
    setAccessibleName(model(controls::PC3D_NumWeek), WeekText(state.LanguageCode, week));
    for (int k = 1; k <= 7; ++k)
        setCaption(model(controls::PC3D_hDay, k), GetDay(state.LanguageCode, k, 10));

    const int todayWeekday = WeekdayOf(today.year, today.month, today.day);
    state.FirstDayCol = ColumnOfWeekday(todayWeekday);
    for (int row = 0; row < 7; ++row) {
        ControlRef name = model(controls::PC3D_hDay, WeekdayOfColumn(row));
        ControlRef number = model(controls::PC3D_hNum, row);
        ControlRef note = model(controls::PC3D_hRV, row);
        // Today's row is black; the others go back to their colours, as today moves at midnight.
        const Colour colour = row == state.FirstDayCol ? colours::Today : ColumnColour(row);
        setTextColour(name, colour);
        setTextColour(number, colour);

        // The week never crosses into the previous or the next month: such rows stay empty.
        const int d = DayOfWeekRow(state, row);
        const bool shown = DayExists(state.ShownYear, state.ShownMonth, d);
        if (shown) {
            setCaption(number, std::to_string(d));
            const std::optional<AppointmentEntry> entry = view.notes.ReadNote(state.ShownYear, state.ShownMonth, d);
            // A row without an entry is blanked rather than left as it was: after midnight the row
            // may hold another day than at the last drawing.
            PaintWeekDay(note, state.LanguageCode, {state.ShownYear, state.ShownMonth, d}, entry);
        }
        setVisible(name, shown);
        setVisible(number, shown);
        setVisible(note, shown);
    }
    PlaceWeeklyKeyboard(model, state);
}

void PlaceWeeklyKeyboard(ControlModel& model, MainState& state) {
    const int lastRow = state.KeyRow;
    if (lastRow < 0 || lastRow > 6 || !model.get(controls::PC3D_hRV, lastRow).visible)
        state.KeyRow = state.FirstDayCol;
    for (int row = 0; row < 7; ++row)
        setTabStop(model(controls::PC3D_hRV, row), row == state.KeyRow);
}

} // namespace dayscape::views
