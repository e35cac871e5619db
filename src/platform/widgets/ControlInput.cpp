// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/ControlInput.h"

#include "platform/widgets/ControlBinding.h"
#include "platform/widgets/KeyNames.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWheelEvent>

namespace dayscape::qt {

namespace {

// One notch of a common mouse wheel, in eighths of a degree.
constexpr int Notch = 120;

// The painted kinds take no focus of their own; a standard widget keeps the policy it has.
bool isPainted(ControlKind kind) {
    return kind == ControlKind::Panel3D || kind == ControlKind::Image || kind == ControlKind::PictureBox ||
           kind == ControlKind::Frame3D;
}

} // namespace

ControlInput::ControlInput(ControlBinding& binding, EventSink& sink)
    : m_binding(binding), m_model(binding.model()), m_sink(sink) {
    m_wheelRest.assign(m_model.size(), 0);
    std::vector<ControlId> made;
    for (ControlId id = 1; id < ControlId(m_model.size()); ++id) {
        if (binding.widget(id))
            made.push_back(id);
    }
    attach(made);
    // The binding makes a control's widget when the control is first shown.
    binding.onWidgetsMade([self = QPointer<ControlInput>(this)](const std::vector<ControlId>& ids) {
        if (self)
            self->attach(ids);
    });
    m_subscription = m_model.subscribe([this](ControlId id, Property property) {
        if (property == Property::TabStop)
            applyTabStop(id);
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        const ControlId id = idOf(now);
        if (id > 0 && m_model.focused() != id)
            m_model.at(id).focus();
    });
}

ControlInput::~ControlInput() { m_model.unsubscribe(m_subscription); }

void ControlInput::attach(const std::vector<ControlId>& made) {
    for (ControlId id : made) {
        if (m_model.get(id).input)
            m_binding.widget(id)->installEventFilter(this);
    }
    // Setting the focus order again gives every widget in it its default policy back.
    for (ControlId id = 1; id < ControlId(m_model.size()); ++id)
        applyTabStop(id);
}

ControlId ControlInput::idOf(const QObject* object) const {
    if (!object)
        return -1;
    for (ControlId id = 1; id < ControlId(m_model.size()); ++id) {
        if (m_binding.widget(id) == object)
            return id;
    }
    return -1;
}

void ControlInput::applyTabStop(ControlId id) {
    const Control& control = m_model.get(id);
    QWidget* widget = m_binding.widget(id);
    if (!widget || control.focusOrder < 0)
        return;
    Qt::FocusPolicy policy = widget->focusPolicy();
    if (!control.tabStop)
        policy = Qt::NoFocus;
    else if (isPainted(control.kind))
        policy = Qt::TabFocus;
    else if (!(policy & Qt::TabFocus))
        policy = Qt::StrongFocus;
    if (widget->focusPolicy() != policy)
        widget->setFocusPolicy(policy);
}

void ControlInput::report(ControlId id, EventKind kind, KeyChord chord, int steps) {
    const Control& control = m_model.get(id);
    m_sink.handle(ControlEvent{control.name, control.index, kind, chord, steps});
}

bool ControlInput::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::Wheel)
        return false;
    const ControlId id = idOf(watched);
    if (id <= 0)
        return false;
    const Control& control = m_model.get(id);
    if (event->type() == QEvent::KeyPress) {
        // Keys go up to the frames when a control inside ignores them; only the focused control's
        // own keys are its.
        auto* widget = static_cast<QWidget*>(watched);
        const KeyChord chord = chordOf(*static_cast<QKeyEvent*>(event));
        if (!widget->hasFocus() || chord.key == Key::None)
            return false;
        report(id, EventKind::KeyDown, chord, 0);
        return true;
    }
    // The wheel belongs to the frames: over a day cell or an arrow it goes up to the frame around.
    if (control.kind != ControlKind::Frame3D)
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint angle = wheel->angleDelta();
    int& rest = m_wheelRest[std::size_t(id)];
    // Turning the wheel towards the user (down) is later, as a list scrolls on.
    rest -= angle.y() != 0 ? angle.y() : angle.x();
    const int steps = rest / Notch;
    rest -= steps * Notch;
    if (steps != 0)
        report(id, EventKind::Wheel, {}, steps);
    return true;
}

} // namespace dayscape::qt
