// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fonts the design names, mapped onto fonts a Linux desktop has.

#include "platform/ControlModel.h"

#include <QFont>

namespace dayscape::qt {

// The size of the dialog font of controls that name none.
inline constexpr double DefaultFontPoints = 8.25;

// Maps the Windows font names of the design onto metric-compatible free fonts. Call once, after the
// QApplication exists and before any widget is built.
void installFontSubstitutions();

// The font of a control; points overrides the control's own size when positive.
QFont fontFor(const FontSpec& spec, double points = 0);

} // namespace dayscape::qt
