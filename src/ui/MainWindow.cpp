// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MainWindow.h"

#include "core/Controls.h"
#include "core/Language.h"
#include "core/MainWindowLayout.h"
#include "ui/Handlers.h"
#include "ui/Keyboard.h"
#include "ui/WindowSync.h"

#include <array>
#include <functional>
#include <string_view>

namespace dayscape {

namespace {

using Handler = std::function<void(MainWindow&, const ControlEvent&)>;

template <void (*F)(MainWindow&)> void plain(MainWindow& window, const ControlEvent&) { F(window); }

template <void (*F)(MainWindow&, int)> void indexed(MainWindow& window, const ControlEvent& event) {
    F(window, event.index);
}

template <void (*F)(MainWindow&, KeyChord)> void keyed(MainWindow& window, const ControlEvent& event) {
    F(window, event.chord);
}

template <void (*F)(MainWindow&, int, KeyChord)> void indexedKey(MainWindow& window, const ControlEvent& event) {
    F(window, event.index, event.chord);
}

template <void (*F)(MainWindow&, int)> void wheeled(MainWindow& window, const ControlEvent& event) {
    F(window, event.steps);
}

struct Route {
    std::string_view name;
    EventKind kind;
    Handler handler;
};

// Every event the window handles; anything else is ignored, as the window does with events nobody
// listens to. A scroll bar's thumb moves update their text panel like a change.
const std::array<Route, 34>& routes() {
    static const std::array<Route, 34> table{{
        {controls::FM_cal.name, EventKind::Load, plain<Form_Load>},
        {controls::FM_cal.name, EventKind::Paint, plain<Form_Paint>},
        {controls::FM_cal.name, EventKind::Unload, plain<Form_Unload>},
        {controls::FM_cal.name, EventKind::Help, plain<Form_Help>},
        {controls::FM_cal.name, EventKind::ClockTick, plain<Form_ClockTick>},
        {controls::FM_cal.name, EventKind::SyncDue, plain<Form_SyncDue>},
        {controls::FM_cal.name, EventKind::SyncSettings, plain<Form_SyncSettings>},
        {controls::B_opt.name, EventKind::Click, plain<B_opt_Click>},
        {controls::B_ok_options.name, EventKind::Click, plain<B_ok_options_Click>},
        {controls::B_esc_options.name, EventKind::Click, plain<B_esc_options_Click>},
        {controls::B_about.name, EventKind::Click, plain<B_about_Click>},
        {controls::B_quit.name, EventKind::Click, plain<B_quit_Click>},
        {controls::I_back.name, EventKind::Click, plain<I_back_Click>},
        {controls::I_next.name, EventKind::Click, plain<I_next_Click>},
        {controls::I_backYear.name, EventKind::Click, plain<I_backYear_Click>},
        {controls::I_nextYear.name, EventKind::Click, plain<I_nextYear_Click>},
        {controls::SV_month.name, EventKind::Change, plain<SV_month_Change>},
        {controls::SV_month.name, EventKind::Scroll, plain<SV_month_Change>},
        {controls::SV_year.name, EventKind::Change, plain<SV_year_Change>},
        {controls::SV_year.name, EventKind::Scroll, plain<SV_year_Change>},
        {controls::PC3D_number.name, EventKind::Click, indexed<PC3D_number_Click>},
        {controls::PC3D_hRV.name, EventKind::Click, indexed<PC3D_hRV_Click>},
        {controls::PC3D_color.name, EventKind::Click, indexed<PC3D_color_Click>},
        {controls::B_ok.name, EventKind::Click, plain<B_ok_Click>},
        {controls::B_esc.name, EventKind::Click, plain<B_esc_Click>},
        {controls::T_rv.name, EventKind::Change, plain<T_rv_Change>},
        {controls::PC3D_number.name, EventKind::KeyDown, indexedKey<PC3D_number_KeyDown>},
        {controls::PC3D_hRV.name, EventKind::KeyDown, indexedKey<PC3D_hRV_KeyDown>},
        {controls::PC3D_color.name, EventKind::KeyDown, indexedKey<PC3D_color_KeyDown>},
        {controls::P_year.name, EventKind::KeyDown, keyed<P_year_KeyDown>},
        {controls::SV_month.name, EventKind::KeyDown, keyed<SV_month_KeyDown>},
        {controls::SV_year.name, EventKind::KeyDown, keyed<SV_year_KeyDown>},
        {controls::GB3D_cal.name, EventKind::Wheel, wheeled<GB3D_cal_Wheel>},
        {controls::GB3D_year.name, EventKind::Wheel, wheeled<GB3D_year_Wheel>},
    }};
    return table;
}

} // namespace

MainWindow::MainWindow(Services s)
    : services(std::move(s)), model(MainWindowLayout()), store(services.profile, state) {}

void MainWindow::handle(const ControlEvent& event) {
    // Every handler runs to its end before the next starts: a tick of the clock that comes inside
    // one (a modal box, the repaint of the wallpaper export) waits for its end.
    if (event.kind == EventKind::ClockTick && m_handling > 0) {
        clockCheckWaiting = true;
        return;
    }
    // A redraw hides the day cells for a moment, which takes the keyboard off the grid; it comes
    // back to the day that holds it once the handler is done.
    const bool calendarHadKeyboard = CalendarHasKeyboard(*this);
    ++m_handling;
    struct Done {
        int& depth;
        ~Done() { --depth; }
    } done{m_handling};
    for (const Route& route : routes()) {
        if (route.name == event.name && route.kind == event.kind) {
            route.handler(*this, event);
            break;
        }
    }
    if (m_handling == 1 && clockCheckWaiting) {
        clockCheckWaiting = false;
        Form_ClockTick(*this);
    }
    if (calendarHadKeyboard)
        GiveCalendarTheKeyboard(*this);
}

std::string MainWindow::helpFile() const { return services.helpDir + HelpFileName(state.LanguageCode); }

} // namespace dayscape
