// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/ControlBinding.h"

#include "platform/widgets/Fonts.h"

#include <algorithm>
#include <stdexcept>

namespace dayscape::qt {

ControlBinding::ControlBinding(ControlModel& model, EventSink& sink, QWidget& form, const QtPictureLoader* pictures)
    : m_model(model), m_sink(sink), m_pictures(pictures) {
    m_adapters.resize(model.size());
    m_widgets.resize(model.size());
    m_adapters[0] = MakeFormAdapter(form);
    m_widgets[0] = &form;
    form.setObjectName(QString::fromStdString(model.get(0).name));
    form.setProperty(IndexProperty, -1);
    form.setAutoFillBackground(true);
    form.setFont(fontFor({}));
    syncAll(0);
    makeShownWidgets();
    m_subscription = model.subscribe([this](ControlId id, Property property) { sync(id, property); });
}

bool ControlBinding::shownInForm(ControlId id) const {
    for (ControlId c = id; c > 0; c = m_model.get(c).container) {
        if (!m_model.get(c).visible)
            return false;
    }
    return true;
}

// A widget is made when its control is first shown, and then kept: the panels a window opens later
// (the editor with its text field, the options) cost nothing at start, and nothing of what a widget
// holds is ever lost by hiding it.
void ControlBinding::makeShownWidgets() {
    if (m_making)
        return; // the outer call's pass makes everything shown
    ++m_making;
    std::vector<ControlId> made;
    // Rows come containers first, so every parent exists when its children are made.
    for (ControlId id = 1; id < ControlId(m_model.size()); ++id) {
        if (m_widgets[std::size_t(id)] || !shownInForm(id))
            continue;
        const Control& control = m_model.get(id);
        QWidget* parent = m_widgets.at(std::size_t(control.container));
        if (!parent) {
            --m_making;
            throw std::logic_error("control placed in a container listed after it: " + control.name);
        }
        m_adapters[std::size_t(id)] = MakeAdapter(control.kind);
        QWidget* widget = m_adapters[std::size_t(id)]->create(*this, id, parent);
        widget->setObjectName(QString::fromStdString(control.name));
        widget->setProperty(IndexProperty, control.index);
        widget->setFont(fontFor(control.font));
        m_widgets[std::size_t(id)] = widget;
        made.push_back(id);
    }
    if (!made.empty()) {
        applyOrder();
        for (ControlId id : made) {
            syncAll(id);
            sync(id, Property::Focus);
        }
    }
    --m_making;
    if (!made.empty()) {
        for (const WidgetsMade& listener : m_widgetsMade)
            listener(made);
    }
}

ControlBinding::~ControlBinding() {
    m_model.unsubscribe(m_subscription);
    // The widgets read their records through the binding, so none may outlive it. The form is the
    // caller's; deleting a container deletes its content, which the guarded pointers then skip.
    for (std::size_t i = m_widgets.size(); i-- > 1;)
        delete m_widgets[i].data();
}

QWidget* ControlBinding::widget(ControlId id) const {
    return id >= 0 && std::size_t(id) < m_widgets.size() ? m_widgets[std::size_t(id)].data() : nullptr;
}

QWidget* ControlBinding::widget(std::string_view name, int index) const { return widget(m_model.id(name, index)); }

void ControlBinding::applyOrder() {
    // Qt draws later siblings over earlier ones; the table lists the top-most first.
    for (std::size_t i = 1; i < m_widgets.size(); ++i) {
        if (m_widgets[i])
            m_widgets[i]->lower();
    }
    std::vector<ControlId> focusable;
    for (ControlId id = 1; id < ControlId(m_model.size()); ++id) {
        QWidget* w = m_widgets[std::size_t(id)];
        if (!w)
            continue;
        if (m_model.get(id).focusOrder >= 0) {
            focusable.push_back(id);
            // Scroll bars take no focus by default in Qt; the design gives them a place in the order.
            if (!(w->focusPolicy() & Qt::TabFocus))
                w->setFocusPolicy(Qt::StrongFocus);
        } else
            w->setFocusPolicy(Qt::NoFocus);
    }
    std::stable_sort(focusable.begin(), focusable.end(),
                     [&](ControlId a, ControlId b) { return m_model.get(a).focusOrder < m_model.get(b).focusOrder; });
    for (std::size_t i = 0; i + 1 < focusable.size(); ++i)
        QWidget::setTabOrder(widget(focusable[i]), widget(focusable[i + 1]));
}

void ControlBinding::report(ControlId id, EventKind kind) {
    if (!m_reporting)
        return;
    const Control& control = m_model.get(id);
    m_sink.handle({control.name, control.index, kind});
}

void ControlBinding::reportFormEvent(EventKind kind) { report(0, kind); }

void ControlBinding::syncAll(ControlId id) {
    for (Property property : {Property::Geometry, Property::Caption, Property::BackColour, Property::TextColour,
                              Property::Bevel, Property::Range, Property::Value, Property::Text, Property::Selection,
                              Property::Picture, Property::Drawing, Property::Enabled, Property::Visible})
        sync(id, property);
}

void ControlBinding::sync(ControlId id, Property property) {
    const Control& control = m_model.get(id);
    if (!widget(id)) {
        // Its widget, once made, takes the whole record; until then only the model's own rules apply.
        if (property == Property::Visible)
            makeShownWidgets();
        else if (property == Property::Value && control.kind == ControlKind::Option3D && control.value != 0)
            TurnOffOtherOptions(m_model, id);
        return;
    }
    // The widget a user's change comes from already shows it: echoing the model's intermediate
    // state (a new text resets the selection) would undo the user's cursor.
    if (id == m_writing)
        return;
    Applying guard(*this);
    m_adapters[std::size_t(id)]->apply(*this, id, property);
    if (property == Property::Visible && control.visible)
        makeShownWidgets();
}

} // namespace dayscape::qt
