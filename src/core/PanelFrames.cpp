// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PanelFrames.h"

#include "core/Controls.h"

namespace dayscape {

// Switches the three frames together; a call with false lasts until a call with true.
void EnableFramesBehindPanel(ControlModel& model, bool enabled) {
    for (ControlName frame : {controls::GB3D_bar, controls::GB3D_cal, controls::GB3D_hebdo})
        model(frame).setEnabled(enabled);
}

} // namespace dayscape
