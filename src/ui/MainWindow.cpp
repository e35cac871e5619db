#include "ui/MainWindow.h"

#include "core/Language.h"
#include "ui/Handlers.h"
#include "ui/Keyboard.h"
#include "ui/MainWindowLayout.h"

#include <array>
#include <functional>
#include <string_view>

namespace dayscape {

namespace {

using Handler = std::function<void(MainWindow&, const ControlEvent&)>;

template <void (*F)(MainWindow&)>
void plain(MainWindow& window, const ControlEvent&) {
    F(window);
}

template <void (*F)(MainWindow&, int)>
void indexed(MainWindow& window, const ControlEvent& event) {
    F(window, event.index);
}

template <void (*F)(MainWindow&, KeyChord)>
void keyed(MainWindow& window, const ControlEvent& event) {
    F(window, event.chord);
}

template <void (*F)(MainWindow&, int, KeyChord)>
void indexedKey(MainWindow& window, const ControlEvent& event) {
    F(window, event.index, event.chord);
}

template <void (*F)(MainWindow&, int)>
void wheeled(MainWindow& window, const ControlEvent& event) {
    F(window, event.steps);
}

struct Route {
    std::string_view name;
    EventKind kind;
    Handler handler;
};

// Every event the window handles; anything else is ignored, as the window does with events nobody
// listens to. A scroll bar's thumb moves update their text panel like a change.
const std::array<Route, 31>& routes() {
    static const std::array<Route, 31> table{{
        {"FM_cal", EventKind::Load, plain<Form_Load>},
        {"FM_cal", EventKind::Paint, plain<Form_Paint>},
        {"FM_cal", EventKind::Unload, plain<Form_Unload>},
        {"FM_cal", EventKind::Help, plain<Form_Help>},
        {"B_opt", EventKind::Click, plain<B_opt_Click>},
        {"B_ok_options", EventKind::Click, plain<B_ok_options_Click>},
        {"B_esc_options", EventKind::Click, plain<B_esc_options_Click>},
        {"B_about", EventKind::Click, plain<B_about_Click>},
        {"B_quit", EventKind::Click, plain<B_quit_Click>},
        {"I_back", EventKind::Click, plain<I_back_Click>},
        {"I_next", EventKind::Click, plain<I_next_Click>},
        {"I_backYear", EventKind::Click, plain<I_backYear_Click>},
        {"I_nextYear", EventKind::Click, plain<I_nextYear_Click>},
        {"SV_month", EventKind::Change, plain<SV_month_Change>},
        {"SV_month", EventKind::Scroll, plain<SV_month_Change>},
        {"SV_year", EventKind::Change, plain<SV_year_Change>},
        {"SV_year", EventKind::Scroll, plain<SV_year_Change>},
        {"PC3D_number", EventKind::Click, indexed<PC3D_number_Click>},
        {"PC3D_hRV", EventKind::Click, indexed<PC3D_hRV_Click>},
        {"PC3D_color", EventKind::Click, indexed<PC3D_color_Click>},
        {"B_ok", EventKind::Click, plain<B_ok_Click>},
        {"B_esc", EventKind::Click, plain<B_esc_Click>},
        {"T_rv", EventKind::Change, plain<T_rv_Change>},
        {"PC3D_number", EventKind::KeyDown, indexedKey<PC3D_number_KeyDown>},
        {"PC3D_hRV", EventKind::KeyDown, indexedKey<PC3D_hRV_KeyDown>},
        {"PC3D_color", EventKind::KeyDown, indexedKey<PC3D_color_KeyDown>},
        {"P_year", EventKind::KeyDown, keyed<P_year_KeyDown>},
        {"SV_month", EventKind::KeyDown, keyed<SV_month_KeyDown>},
        {"SV_year", EventKind::KeyDown, keyed<SV_year_KeyDown>},
        {"GB3D_cal", EventKind::Wheel, wheeled<GB3D_cal_Wheel>},
        {"GB3D_year", EventKind::Wheel, wheeled<GB3D_year_Wheel>},
    }};
    return table;
}

} // namespace

MainWindow::MainWindow(Services s) : services(std::move(s)), model(MainWindowLayout()), store(services.profile, state) {}

void MainWindow::handle(const ControlEvent& event) {
    // A redraw hides the day cells for a moment, which takes the keyboard off the grid; it comes
    // back to the day that holds it once the handler is done.
    const bool calendarHadKeyboard = CalendarHasKeyboard(*this);
    for (const Route& route : routes()) {
        if (route.name == event.name && route.kind == event.kind) {
            route.handler(*this, event);
            break;
        }
    }
    if (calendarHadKeyboard)
        GiveCalendarTheKeyboard(*this);
}

std::string MainWindow::helpFile() const {
    return services.programDir + HelpFileName(state.LanguageCode);
}

} // namespace dayscape
