// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Events the window layer reports back to the logic, addressed like the controls.

#include <string>
#include <string_view>

namespace dayscape {

enum class EventKind {
    Load,   // the form is created (before it is shown)
    Paint,  // the form is repainted
    Unload, // the form is closed by any means other than the program's own end
    Click,
    Change,       // a scroll bar's value changed (arrows, track, thumb release, or the program), or the
                  // user changed a text box's text (after the model holds the new text)
    Scroll,       // a scroll bar's thumb moved while dragged
    Help,         // the user asked for help (F1)
    ClockTick,    // the day may have changed: sent at local midnight and now and then, also after sleep
    KeyDown,      // a key pressed on the focused control that passes its keys on (see Control::input)
    Wheel,        // the mouse wheel turned over a control that passes its wheel on
    SyncDue,      // the alarm of the window's sync rang
    SyncSettings, // the user asked for the sync's dialog (its key)
};

// The keys the logic gives a meaning to; every other key stays with the window layer.
enum class Key {
    None,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Enter,
    Space,
    Escape,
    F1,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    O,
    I,
    Q,
    S
};

namespace modifiers {
inline constexpr unsigned None = 0;
inline constexpr unsigned Ctrl = 1;
inline constexpr unsigned Alt = 2;
inline constexpr unsigned Shift = 4;
} // namespace modifiers

struct KeyChord {
    Key key = Key::None;
    unsigned modifiers = modifiers::None;
    bool operator==(const KeyChord&) const = default;
};

struct ControlEvent {
    std::string name; // control name, or the form's name for Load, Paint, Unload and Help
    int index = -1;   // element of a control array, -1 when not in an array
    EventKind kind = EventKind::Click;
    KeyChord chord = {}; // KeyDown: the key and its modifiers
    int steps = 0;       // Wheel: whole notches, positive towards the user (later), negative away
};

class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void handle(const ControlEvent& event) = 0;
};

} // namespace dayscape
