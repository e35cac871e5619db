// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Showing a dialog built from its own control table, modally.

#include "platform/ControlModel.h"
#include "platform/Events.h"

namespace dayscape {

class DialogHost {
public:
    virtual ~DialogHost() = default;
    // Builds a dialog from the model, shows it modally and returns when the sink asked to close it
    // through close(). Events of the dialog's controls go to sink.
    virtual void runModal(ControlModel& dialog, EventSink& sink) = 0;
    // Closes the dialog that runModal shows.
    virtual void close() = 0;
};

} // namespace dayscape
