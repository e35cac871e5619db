#include "calendar/DrawCal.h"
#include "calendar/Names.h"
#include "ui/Handlers.h"
#include "ui/MainWindow.h"
#include "ui/Navigation.h"

#include <string>

namespace dayscape {

namespace {

constexpr int FirstYear = 1900;
constexpr int LastYear = 9999;

// Each step clears before it changes the period and draws after it.
template <typename Change>
void step(MainWindow& window, Change change) {
    ViewContext view = window.view();
    ClearCal(view);
    change(window.state, window.model);
    DrawCal(view, window.state.ShownMonth, window.state.ShownYear);
}

} // namespace

void I_back_Click(MainWindow& window) {
    step(window, [](MainState& s, ControlModel& model) {
        if (s.ShownMonth == 1) {
            s.ShownMonth = 12;
            s.ShownYear -= 1;
        } else {
            s.ShownMonth -= 1;
        }
        if (s.ShownYear == FirstYear && s.ShownMonth == 1)
            model("I_back").setVisible(false);
        if (!model.get("I_next").visible)
            model("I_next").setVisible(true);
    });
}

void I_next_Click(MainWindow& window) {
    step(window, [](MainState& s, ControlModel& model) {
        if (s.ShownMonth == 12) {
            s.ShownMonth = 1;
            s.ShownYear += 1;
        } else {
            s.ShownMonth += 1;
        }
        if (s.ShownYear == LastYear && s.ShownMonth == 12)
            model("I_next").setVisible(false);
        if (!model.get("I_back").visible)
            model("I_back").setVisible(true);
    });
}

void I_backYear_Click(MainWindow& window) {
    step(window, [](MainState& s, ControlModel& model) {
        s.ShownYear -= 1;
        if (s.ShownYear == FirstYear)
            model("I_backYear").setVisible(false);
        if (!model.get("I_nextYear").visible)
            model("I_nextYear").setVisible(true);
    });
}

void I_nextYear_Click(MainWindow& window) {
    step(window, [](MainState& s, ControlModel& model) {
        s.ShownYear += 1;
        if (s.ShownYear == LastYear)
            model("I_nextYear").setVisible(false);
        if (!model.get("I_backYear").visible)
            model("I_backYear").setVisible(true);
    });
}

void SV_month_Change(MainWindow& window) {
    const int month = window.model.get("SV_month").value;
    window.model("T_month").setCaption(GetMonth(window.state.LanguageCode, month, 10));
}

void SV_year_Change(MainWindow& window) {
    window.model("T_year").setCaption(std::to_string(window.model.get("SV_year").value));
}

void ShowMonthlyArrows(ControlModel& model, int month, int year) {
    model("I_back").setVisible(!(year == FirstYear && month == 1));
    model("I_next").setVisible(!(year == LastYear && month == 12));
}

void ShowYearlyArrows(ControlModel& model, int year) {
    model("I_backYear").setVisible(year > FirstYear);
    model("I_nextYear").setVisible(year < LastYear);
}

} // namespace dayscape
