// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frames that a panel over the window (the note editor, the options) holds still while it is
// open.

#include "platform/ControlModel.h"

namespace dayscape {

// The button bar and the two views a click opens something from; the yearly frame stays usable so
// that its arrows still step through the years while the options are open.
void EnableFramesBehindPanel(ControlModel& model, bool enabled);

} // namespace dayscape
