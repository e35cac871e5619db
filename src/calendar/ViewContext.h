// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the views and the editor work on: the main window's controls and state, the notes, the clock.

#include "calendar/NoteReader.h"
#include "core/MainState.h"
#include "platform/Clock.h"
#include "platform/ControlModel.h"

namespace dayscape {

struct ViewContext {
    ControlModel& model;
    MainState& state;
    const NoteReader& notes;
    const Clock& clock;
};

} // namespace dayscape
