// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ControlModel.h"

#include <algorithm>
#include <stdexcept>

namespace dayscape {

namespace {

// Builds the control records of a window from a design table and passes every later change on to
// the listeners. A control's id is its row in the table, and containers are linked by id, so
// parents are found by walking up until -1. Callers read through get and write through a
// ControlRef, whose methods store the new state first and then call changed, so a listener that
// looks at the model sees the new value. Unknown names and ids out of range throw from the
// lookups.
std::string describe(std::string_view name, int index) {
    std::string text(name);
    // A negative index marks a control outside any array; element 2 of an array reads as
    // "name(2)".
    if (index >= 0)
        text += "(" + std::to_string(index) + ")";
    return text;
}

Control makeControl(const ControlSpec& spec, ControlId container) {
    // The table has no column for enabled, so every control starts enabled, with empty text, tool
    // tip and drawing. The "asset:" prefix sets a picture of the design apart from the "file:"
    // keys the background pick hands to setPicture.
    return Control{
        .name = std::string(spec.name),
        .kind = spec.kind,
        .index = spec.index,
        .container = container,
        .left = spec.left,
        .top = spec.top,
        .width = spec.width,
        .height = spec.height,
        .visible = spec.visible,
        .enabled = true,
        .caption = std::string(spec.caption),
        .back = spec.back,
        .textColour = spec.text,
        .bevel = spec.bevel,
        .font = spec.font,
        .picture = spec.picture.empty() ? std::string() : "asset:" + std::string(spec.picture),
        .stretch = spec.stretch,
        .align = spec.align,
        .border = spec.border,
        .minimum = spec.minimum,
        .maximum = spec.maximum,
        .value = spec.value,
        .largeChange = spec.largeChange,
        .text = {},
        .selStart = 0,
        .selLength = 0,
        .focusOrder = spec.focusOrder,
        .accessLetters = spec.accessLetters,
        .drawing = {},
        .role = spec.role,
        .tabStop = spec.tabStop,
        .input = spec.input,
        .toolTip = {},
        .accessibleName = {},
        .keys = std::string(spec.keys),
    };
}

} // namespace

ControlModel::ControlModel(std::span<const ControlSpec> table) {
    // The emptiness test has to come first, as front() of an empty table is undefined. The form
    // thereby gets id 0, which the container default below relies on.
    if (table.empty() || table.front().kind != ControlKind::Form)
        throw std::invalid_argument("a design table starts with its form");
    m_controls.reserve(table.size());
    for (const ControlSpec& spec : table) {
        // Elements of a control array share a name, so name and index together must be unique; a
        // search by name would never reach a second row with the same pair.
        if (contains(spec.name, spec.index))
            throw std::invalid_argument("control listed twice: " + describe(spec.name, spec.index));
        ControlId container = -1;
        // Only rows already added can be found, so a container must be listed before its contents
        // or id throws. Each parent thus has a lower id than its children, and the walks up the
        // containers cannot run in a circle. A row that names no container belongs to the form.
        if (!m_controls.empty())
            container = spec.container.empty() ? 0 : id(spec.container);
        m_controls.push_back(makeControl(spec, container));
    }
}

ControlId ControlModel::id(ControlName control) const {
    // One comparison, not a search: it tells a name of another table, or an index outside the
    // array, from a control of this one.
    const auto row = static_cast<std::size_t>(control.id);
    // The range tests stand first so that m_controls[row] is not read for a row that does not
    // exist.
    if (control.id < 0 || row >= m_controls.size() || m_controls[row].name != control.name ||
        m_controls[row].index != control.index)
        throw std::out_of_range("no control " + describe(control.name, control.index));
    return control.id;
}

// Searches row by row and throws when nothing matches; ask contains first where a control may be
// absent.
ControlId ControlModel::id(std::string_view name, int index) const {
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i].name == name && m_controls[i].index == index)
            return static_cast<ControlId>(i);
    }
    throw std::out_of_range("no control " + describe(name, index));
}

bool ControlModel::contains(std::string_view name, int index) const {
    return std::any_of(m_controls.begin(), m_controls.end(),
                       [&](const Control& c) { return c.name == name && c.index == index; });
}

ControlRef ControlModel::operator()(std::string_view name, int index) { return at(id(name, index)); }

const Control& ControlModel::get(ControlId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= m_controls.size())
        throw std::out_of_range("no control number " + std::to_string(id));
    return m_controls[static_cast<std::size_t>(id)];
}

// The cast is sound because this method is not const, so the model itself may be changed; going
// through get keeps its range check.
Control& ControlModel::mutableGet(ControlId id) { return const_cast<Control&>(get(id)); }

// Direct children only, in table order; contents of nested containers need a further call. Passing
// -1 yields the form.
std::vector<ControlId> ControlModel::children(ControlId container) const {
    std::vector<ControlId> result;
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i].container == container)
            result.push_back(static_cast<ControlId>(i));
    }
    return result;
}

// A control counts as enabled only if it and every container up to the form are. A negative id
// skips the walk and gives true.
bool ControlModel::isEffectivelyEnabled(ControlId id) const {
    for (ControlId c = id; c >= 0; c = get(c).container) {
        if (!get(c).enabled)
            return false;
    }
    return true;
}

// Hiding a container leaves the visible flags of its contents alone, so they reappear as they were
// when it is shown again.
bool ControlModel::isEffectivelyVisible(ControlId id) const {
    for (ControlId c = id; c >= 0; c = get(c).container) {
        if (!get(c).visible)
            return false;
    }
    return true;
}

int ControlModel::subscribe(Listener listener) {
    // Numbers count up and are not handed out again after unsubscribe, so an old number cannot
    // remove a later listener.
    m_listeners.emplace_back(m_nextSubscription, std::move(listener));
    return m_nextSubscription++;
}

void ControlModel::unsubscribe(int subscription) {
    std::erase_if(m_listeners, [&](const auto& entry) { return entry.first == subscription; });
}

void ControlModel::changed(ControlId id, Property property) {
    // A listener may subscribe or unsubscribe while it runs, so walk over a copy.
    auto listeners = m_listeners;
    // Because of the copy, a listener removed during this round is still called in it, and one
    // added waits for the next change. A listener that sets a property starts a complete round of
    // its own before the remaining ones hear of this change.
    for (const auto& [number, listener] : listeners)
        listener(id, property);
}

// ControlRef: each setter changes one property and tells the listeners, even when the value is the
// same, so a repaint request is never lost.

const Control& ControlRef::get() const { return m_model->get(m_id); }

// Returning the reference lets calls be chained, as in setLeft(...).setWidth(...), with one notice
// for each call. An invalid id throws in mutableGet, before anything is changed or told.
#define DAYSCAPE_SETTER(Method, Type, Field, Prop)                                                       \
    ControlRef& ControlRef::Method(Type value) {                                                         \
        m_model->mutableGet(m_id).Field = std::move(value);                                              \
        m_model->changed(m_id, Property::Prop);                                                          \
        return *this;                                                                                    \
    }

// The four position and size setters all report Geometry, so a listener has to read the whole
// rectangle again.
DAYSCAPE_SETTER(setCaption, std::string, caption, Caption)
DAYSCAPE_SETTER(setVisible, bool, visible, Visible)
DAYSCAPE_SETTER(setEnabled, bool, enabled, Enabled)
DAYSCAPE_SETTER(setBackColour, Colour, back, BackColour)
DAYSCAPE_SETTER(setTextColour, Colour, textColour, TextColour)
DAYSCAPE_SETTER(setBevel, Bevel, bevel, Bevel)
DAYSCAPE_SETTER(setLeft, int, left, Geometry)
DAYSCAPE_SETTER(setTop, int, top, Geometry)
DAYSCAPE_SETTER(setWidth, int, width, Geometry)
DAYSCAPE_SETTER(setHeight, int, height, Geometry)
DAYSCAPE_SETTER(setPicture, std::string, picture, Picture)
DAYSCAPE_SETTER(setToolTip, std::string, toolTip, ToolTip)
DAYSCAPE_SETTER(setAccessibleName, std::string, accessibleName, AccessibleName)
DAYSCAPE_SETTER(setTabStop, bool, tabStop, TabStop)

#undef DAYSCAPE_SETTER

ControlRef& ControlRef::setValue(int value) {
    Control& c = m_model->mutableGet(m_id);
    // Only scroll bars are held to their range: with 0 to 10, a value of 15 is stored as 10.
    // std::clamp needs minimum not to exceed maximum. Other kinds keep the value as given.
    if (c.kind == ControlKind::HScrollBar)
        value = std::clamp(value, c.minimum, c.maximum);
    c.value = value;
    m_model->changed(m_id, Property::Value);
    return *this;
}

ControlRef& ControlRef::setText(std::string text) {
    Control& c = m_model->mutableGet(m_id);
    c.text = std::move(text);
    // The old selection may lie beyond the new text. Only Text is reported, so a listener that
    // mirrors the selection must reset it on that notice too.
    c.selStart = 0;
    c.selLength = 0;
    m_model->changed(m_id, Property::Text);
    return *this;
}

ControlRef& ControlRef::setSelection(int start, int length) {
    Control& c = m_model->mutableGet(m_id);
    // Stored as given, without comparing it to the text. Call this after setText, which clears the
    // selection.
    c.selStart = start;
    c.selLength = length;
    m_model->changed(m_id, Property::Selection);
    return *this;
}

ControlRef& ControlRef::focus() {
    // The model holds a single focused id, so this takes the focus from whichever control had it;
    // only the new one is reported.
    m_model->m_focused = m_id;
    m_model->changed(m_id, Property::Focus);
    return *this;
}

ControlRef& ControlRef::clearDrawing() {
    // drawText adds to what is there, so a redraw starts here or the old items stay in the list.
    m_model->mutableGet(m_id).drawing.clear();
    m_model->changed(m_id, Property::Drawing);
    return *this;
}

ControlRef& ControlRef::drawText(TextItem item) {
    // Items keep the order in which they were added, and each one sends its own Drawing notice.
    m_model->mutableGet(m_id).drawing.push_back(std::move(item));
    m_model->changed(m_id, Property::Drawing);
    return *this;
}

} // namespace dayscape
