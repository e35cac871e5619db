#pragma once
// The design tables of the main window FM_cal and of the about box F_about.

#include "platform/ControlModel.h"

#include <span>

namespace dayscape {

// Every control of FM_cal, the form first.
std::span<const ControlSpec> MainWindowLayout();
// Every control of F_about, the form first.
std::span<const ControlSpec> AboutBoxLayout();

} // namespace dayscape
