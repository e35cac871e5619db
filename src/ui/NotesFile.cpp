// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/DrawCal.h"
#include "core/Controls.h"
#include "ui/Handlers.h"
#include "ui/Keyboard.h"
#include "ui/MainWindow.h"

namespace dayscape {

namespace {

// The day the open editor was opened on stays "today" while it is open, so a redraw after midnight
// cannot move the row or cell the editor writes to.
class TodayOfTheState final : public Clock {
public:
    explicit TodayOfTheState(const MainState& state) : m_state(state) {}
    Date today() const override { return {m_state.TodayYear, m_state.TodayMonth, m_state.TodayDay}; }

private:
    const MainState& m_state;
};

} // namespace

void NotesFile_Change(MainWindow& window) {
    MainState& state = window.state;
    // The yearly grid shows no notes.
    if (state.ViewMode == MODE_YEARLY)
        return;
    if (!window.model.get(controls::GB3D_rv).visible) {
        // The redraw hides the day cells for a moment; the keyboard comes back to its day after it.
        const bool calendarHadKeyboard = CalendarHasKeyboard(window);
        ViewContext view = window.view();
        ClearCal(view);
        DrawCal(view, state.ShownMonth, state.ShownYear);
        if (calendarHadKeyboard)
            GiveCalendarTheKeyboard(window);
        return;
    }
    // The editor is open: its note field and chosen colour are the user's, and the marked cell stays
    // hidden under its ring.
    const int chosenColour = state.RvColorIndex;
    const TodayOfTheState editingDay(state);
    ViewContext view{window.model, state, window.store, editingDay};
    ClearCal(view);
    DrawCal(view, state.ShownMonth, state.ShownYear);
    state.RvColorIndex = chosenColour;
    if (state.ViewMode == MODE_MONTHLY && state.SelectedCell != -1)
        window.model(controls::PC3D_number, state.SelectedCell).setVisible(false);
}

} // namespace dayscape
