#include "platform/qt/ControlBinding.h"

#include "platform/qt/Fonts.h"

#include <algorithm>
#include <stdexcept>

namespace dayscape::qt {

ControlBinding::ControlBinding(ControlModel& model, EventSink& sink, QWidget& form, const QtPictureLoader* pictures)
    : m_model(model), m_sink(sink), m_pictures(pictures) {
    m_adapters.reserve(model.size());
    m_widgets.resize(model.size());
    m_adapters.push_back(MakeFormAdapter(form));
    m_widgets[0] = &form;
    form.setObjectName(QString::fromStdString(model.get(0).name));
    form.setProperty(IndexProperty, -1);
    form.setAutoFillBackground(true);
    form.setFont(fontFor({}));
    // Rows come containers first, so every parent exists when its children are made.
    for (ControlId id = 1; id < ControlId(model.size()); ++id) {
        const Control& control = model.get(id);
        QWidget* parent = m_widgets.at(std::size_t(control.container));
        if (!parent)
            throw std::logic_error("control placed in a container listed after it: " + control.name);
        m_adapters.push_back(MakeAdapter(control.kind));
        QWidget* widget = m_adapters.back()->create(*this, id, parent);
        widget->setObjectName(QString::fromStdString(control.name));
        widget->setProperty(IndexProperty, control.index);
        widget->setFont(fontFor(control.font));
        m_widgets[std::size_t(id)] = widget;
    }
    applyOrder();
    for (ControlId id = 0; id < ControlId(model.size()); ++id)
        syncAll(id);
    m_subscription = model.subscribe([this](ControlId id, Property property) { sync(id, property); });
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
    for (std::size_t i = 1; i < m_widgets.size(); ++i)
        m_widgets[i]->lower();
    std::vector<ControlId> focusable;
    for (ControlId id = 1; id < ControlId(m_model.size()); ++id) {
        if (m_model.get(id).focusOrder >= 0) {
            focusable.push_back(id);
            // Scroll bars take no focus by default in Qt; the design gives them a place in the order.
            QWidget* w = m_widgets[std::size_t(id)];
            if (!(w->focusPolicy() & Qt::TabFocus))
                w->setFocusPolicy(Qt::StrongFocus);
        } else
            m_widgets[std::size_t(id)]->setFocusPolicy(Qt::NoFocus);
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
    // The widget a user's change comes from already shows it: echoing the model's intermediate
    // state (a new text resets the selection) would undo the user's cursor.
    if (!widget(id) || id == m_writing)
        return;
    Applying guard(*this);
    m_adapters[std::size_t(id)]->apply(*this, id, property);
}

} // namespace dayscape::qt
