// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MainWindowLayout.h"

namespace dayscape {

// Lends out the compile-time design tables as spans, without copying any rows.
std::span<const ControlSpec> MainWindowLayout() { return MainTable; }

std::span<const ControlSpec> AboutBoxLayout() { return AboutTable; }

} // namespace dayscape
