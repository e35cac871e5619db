// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The control model: one table of control records from which a window is built. Handlers and views
// change the records; the window layer creates one real widget per record and follows every change
// through the listeners. Nothing here knows about a window system.

#include "platform/Colour.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dayscape {

enum class ControlKind {
    Form,       // the window itself: caption is the title, width and height the client area
    Panel3D,    // SSPanel: caption, colours, font, outer bevel, click with index
    Frame3D,    // SSFrame: container, optional caption; disabling it disables its content
    Option3D,   // SSOption: caption, value (one on per frame)
    Check3D,    // SSCheck: caption, value
    Command3D,  // SSCommand: picture face, no caption, click
    Button,     // standard push button with a caption (the about box's OK)
    Label,      // caption, background, alignment
    Image,      // picture, stretched or at its own size, click
    PictureBox, // background, text drawn at positions (see TextItem), border
    TextBox,    // multi-line text, selection, focus
    HScrollBar, // minimum, maximum, value, large change; change and scroll events
};

enum class Bevel { None = 0, Inset = 1, Raised = 2 };

// What a control is to a screen reader. Default leaves it to the kind's own widget (a scroll bar, an
// option button, a text box); the painted kinds need to be told.
enum class Role { Default, Button, RadioButton, Cell, ListItem, Heading, Text, Picture, Group, Table, List };
enum class Align { Left, Centre, Right };

struct FontSpec {
    std::string_view name; // empty: the default dialog font
    double points = 0;
    bool bold = false;
};

// One row of a window's design table. Rows are listed containers first; within one container an
// earlier row lies over a later one where they overlap.
struct ControlSpec {
    std::string_view name;
    ControlKind kind;
    std::string_view container; // "" for controls placed directly on the form
    int index = -1;             // element of a control array, -1 when not in an array
    int left = 0, top = 0, width = 0, height = 0; // twips, from the container's top-left corner
    bool visible = true;
    std::string_view caption = {};
    Colour back = colours::SystemDefault;
    Colour text = colours::SystemDefault;
    Bevel bevel = Bevel::Raised;
    FontSpec font = {};
    std::string_view picture = {}; // asset name of the design picture, "" for none
    bool stretch = false;
    Align align = Align::Centre;
    bool border = false;
    int minimum = 0, maximum = 0, value = 0, largeChange = 1;
    int focusOrder = -1; // place in the keyboard focus order, -1 when the control takes no focus
    // Whether "&" in the caption marks an access letter. Off for panels that show what the user
    // typed, so a note such as "R&D" reads as typed.
    bool accessLetters = true;
    Role role = Role::Default;
    // Whether Tab stops here while the control is in the focus order. A day cell or week row is a
    // tab stop only while it holds the keyboard, so Tab passes over the grid in one step.
    bool tabStop = true;
    // Whether the window layer passes the keys pressed on this control, and the wheel turned over it,
    // to the logic as KeyDown and Wheel events instead of handling them itself.
    bool input = false;
    // Keys that press the control while its container is shown, in portable text separated by "; "
    // ("Esc", "Ctrl+S"); "" for none.
    std::string_view keys = {};
};

// A text drawn on a picture box: top-left corner, size in points, weight and colour.
struct TextItem {
    int x = 0; // twips
    int y = 0;
    double points = 0;
    bool bold = false;
    Colour colour = colours::Black;
    std::string text;
    bool operator==(const TextItem&) const = default;
};

using ControlId = int;

// A control named at compile time (core/Controls.h): its name, its row in its design table and its
// array index (-1 when not in an array).
struct ControlName {
    std::string_view name;
    ControlId id = -1;
    int index = -1;
};

// A control array named at compile time: the rows of its elements follow each other in index order.
struct ControlArrayName {
    std::string_view name;
    ControlId first = -1;
    int firstIndex = 0;
    int count = 0;
    // One element; an index outside the array gives a name that no model has.
    constexpr ControlName operator[](int index) const {
        const bool inside = index >= firstIndex && index < firstIndex + count;
        return {name, inside ? first + (index - firstIndex) : -1, index};
    }
};

struct Control {
    std::string name;
    ControlKind kind;
    int index;
    ControlId container; // -1 for the form itself
    int left, top, width, height;
    bool visible;
    bool enabled = true;
    std::string caption;
    Colour back, textColour;
    Bevel bevel;
    FontSpec font;
    std::string picture; // "asset:NAME", "file:PATH" or "" for none
    bool stretch;
    Align align;
    bool border;
    // Scroll bars hold their position in value; option buttons, check boxes and the panels that
    // stand for a choice (the colour swatches) hold -1 when on and 0 when off.
    int minimum, maximum, value, largeChange;
    std::string text; // text box content, UTF-8
    int selStart = 0, selLength = 0; // in characters (code points); setText resets both to 0
    int focusOrder;
    bool accessLetters;
    std::vector<TextItem> drawing; // picture box output, in drawing order
    Role role;
    bool tabStop;
    bool input;
    std::string toolTip;        // UTF-8, "" for none
    std::string accessibleName; // UTF-8, "" leaves the name to the caption or the kind
    std::string keys;
};

enum class Property {
    Caption, Visible, Enabled, BackColour, TextColour, Bevel, Geometry, Value, Range, Text, Selection,
    Picture, Drawing, Focus, ToolTip, AccessibleName, TabStop
};

class ControlModel;

// A handle on one control: reads its record and changes it through the model, so listeners see
// every change.
class ControlRef {
public:
    ControlRef(ControlModel& model, ControlId id) : m_model(&model), m_id(id) {}
    ControlId id() const { return m_id; }
    const Control& get() const;
    const Control* operator->() const { return &get(); }

    ControlRef& setCaption(std::string caption);
    ControlRef& setVisible(bool visible);
    ControlRef& setEnabled(bool enabled);
    ControlRef& setBackColour(Colour colour);
    ControlRef& setTextColour(Colour colour);
    ControlRef& setBevel(Bevel bevel);
    ControlRef& setLeft(int twips);
    ControlRef& setTop(int twips);
    ControlRef& setWidth(int twips);
    ControlRef& setHeight(int twips);
    ControlRef& setValue(int value); // clamped to minimum..maximum for scroll bars
    ControlRef& setText(std::string text);
    ControlRef& setSelection(int start, int length);
    ControlRef& setPicture(std::string picture);
    ControlRef& setToolTip(std::string toolTip);
    ControlRef& setAccessibleName(std::string name);
    ControlRef& setTabStop(bool tabStop);
    ControlRef& focus();
    ControlRef& clearDrawing();
    ControlRef& drawText(TextItem item);

private:
    ControlModel* m_model;
    ControlId m_id;
};

class ControlModel {
public:
    using Listener = std::function<void(ControlId, Property)>;

    // Builds the records from a design table; its first row must be the form.
    explicit ControlModel(std::span<const ControlSpec> table);
    // Handles and listeners point into one model: a copy would follow neither.
    ControlModel(const ControlModel&) = delete;
    ControlModel& operator=(const ControlModel&) = delete;

    // The control of that name (and array index, -1 when not in an array). A name or index that is
    // not in the table is a programming error: throws std::out_of_range.
    ControlRef operator()(std::string_view name, int index = -1);
    ControlId id(std::string_view name, int index = -1) const;
    bool contains(std::string_view name, int index = -1) const;

    // The same for names checked at compile time, reached by their row. A name of another table, or
    // an index outside the array, throws std::out_of_range.
    ControlRef operator()(ControlName control) { return at(id(control)); }
    ControlRef operator()(ControlArrayName array, int index) { return at(id(array[index])); }
    ControlId id(ControlName control) const;
    ControlId id(ControlArrayName array, int index) const { return id(array[index]); }
    const Control& get(ControlName control) const { return get(id(control)); }
    const Control& get(ControlArrayName array, int index) const { return get(id(array, index)); }

    ControlRef at(ControlId id) { return {*this, id}; }
    const Control& get(ControlId id) const;
    const Control& get(std::string_view name, int index = -1) const { return get(id(name, index)); }
    ControlRef form() { return at(0); }

    std::size_t size() const { return m_controls.size(); }
    // Controls placed directly in the container, in table order (the top-most first).
    std::vector<ControlId> children(ControlId container) const;
    // Whether the control reacts: it and every frame around it are enabled.
    bool isEffectivelyEnabled(ControlId id) const;
    // Whether the control is shown: it and every container around it are visible.
    bool isEffectivelyVisible(ControlId id) const;
    // The control that was last given the focus, by the program or (through the window layer) by
    // the user; -1 for none.
    ControlId focused() const { return m_focused; }

    // Calls listener after every change of a property; returns a number for unsubscribe.
    int subscribe(Listener listener);
    void unsubscribe(int subscription);

private:
    friend class ControlRef;
    Control& mutableGet(ControlId id);
    void changed(ControlId id, Property property);

    std::vector<Control> m_controls;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextSubscription = 1;
    ControlId m_focused = -1;
};

} // namespace dayscape
