/*
 * Supplies the form entries of both windows as spans over static constexpr tables, which last for
 * the whole run, so a caller may hold the span without copying it.
 */
#include "ui/MainWindowLayout.h"

#include <array>

namespace dayscape {

// FIXME: only the forms so far.
std::span<const ControlSpec> MainWindowLayout() {
    static constexpr std::array<ControlSpec, 1> table{{
        {.name = "FM_cal", .kind = ControlKind::Form, .width = 8280, .height = 6015, .caption = "Dayscape"},
    }};
    return table;
}

std::span<const ControlSpec> AboutBoxLayout() {
    static constexpr std::array<ControlSpec, 1> table{{
        {.name = "F_about", .kind = ControlKind::Form, .width = 6000, .height = 6075, .caption = "A propos de"},
    }};
    return table;
}

} // namespace dayscape
