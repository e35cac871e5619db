// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Events the window layer reports back to the logic, addressed like the controls.

#include <string>

namespace dayscape {

enum class EventKind {
    Load,   // the form is created (before it is shown)
    Paint,  // the form is repainted
    Unload, // the form is closed by any means other than the program's own end
    Click,
    Change,    // a scroll bar's value changed (arrows, track, thumb release, or the program), or the
               // user changed a text box's text (after the model holds the new text)
    Scroll,    // a scroll bar's thumb moved while dragged
    Help,      // the user asked for help (F1)
    ClockTick, // the day may have changed: sent at local midnight and now and then, also after sleep
};

struct ControlEvent {
    std::string name; // control name, or the form's name for Load, Paint, Unload and Help
    int index = -1;   // element of a control array, -1 when not in an array
    EventKind kind = EventKind::Click;
};

class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void handle(const ControlEvent& event) = 0;
};

} // namespace dayscape
