// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Showing a dialog built from its own control table, modally.

#include "platform/ControlModel.h"
#include "platform/Events.h"

#include <cstdio>
#include <string>

namespace dayscape {

class DialogHost {
public:
    virtual ~DialogHost() = default;
    // Builds a dialog from the model, shows it modally and returns when the sink asked to close it
    // through close(). Events of the dialog's controls go to sink.
    virtual void runModal(ControlModel& dialog, EventSink& sink) = 0;
    // Closes the dialog that runModal shows.
    virtual void close() = 0;
    // Tells the user of something that went wrong, in a message box that waits for an answer, or
    // where there is no one to answer (a run that only makes a picture) on standard error.
    virtual void tell(const std::string& title, const std::string& text) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
};

} // namespace dayscape
