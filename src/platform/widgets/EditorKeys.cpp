// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/EditorKeys.h"

#include <QKeySequence>
#include <QShortcut>

namespace dayscape::qt {

EditorKeys::EditorKeys(QWidget& window, ControlModel& model, EventSink& sink) : m_model(model) {
    for (ControlId id = 0; id < ControlId(model.size()); ++id) {
        const Control& control = model.get(id);
        if (control.keys.empty())
            continue;
        const QString keys = QString::fromStdString(control.keys);
        for (const QKeySequence& sequence : QKeySequence::listFromString(keys, QKeySequence::PortableText)) {
            auto* shortcut = new QShortcut(sequence, &window);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            shortcut->setAutoRepeat(false);
            // A key does what a click on the control does, and only when such a click could happen.
            connect(shortcut, &QShortcut::activated, this, [this, &sink, id] {
                if (m_model.isEffectivelyVisible(id) && m_model.isEffectivelyEnabled(id)) {
                    const Control& pressed = m_model.get(id);
                    sink.handle(ControlEvent{pressed.name, pressed.index, EventKind::Click});
                }
            });
            m_shortcuts.push_back({shortcut, control.container});
        }
    }
    m_subscription = m_model.subscribe([this](ControlId id, Property property) {
        if (property == Property::Visible && m_containers.count(id) > 0)
            follow();
    });
    for (const Shortcut& each : m_shortcuts)
        m_containers.insert(each.container);
    follow();
}

EditorKeys::~EditorKeys() {
    m_model.unsubscribe(m_subscription);
    for (const Shortcut& each : m_shortcuts)
        delete each.shortcut.data();
}

// A disabled shortcut leaves its key to the focused widget and to the rest of the window.
void EditorKeys::follow() {
    for (const Shortcut& each : m_shortcuts) {
        if (each.shortcut)
            each.shortcut->setEnabled(m_model.get(each.container).visible);
    }
}

} // namespace dayscape::qt
