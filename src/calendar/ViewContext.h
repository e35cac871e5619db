#pragma once
// What the views and the editor work on: the main window's controls and state, the store, the clock.

#include "appointments/AppointmentStore.h"
#include "core/ControlModel.h"
#include "core/MainState.h"
#include "platform/Clock.h"

namespace dayscape {

struct ViewContext {
    ControlModel& model;
    MainState& state;
    AppointmentStore& store;
    const Clock& clock;
};

} // namespace dayscape
