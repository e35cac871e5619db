// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/EditorKeys.h"

#include <QKeySequence>
#include <QShortcut>

#include <string>

namespace dayscape::qt {

EditorKeys::EditorKeys(QWidget& window, ControlModel& model, EventSink& sink)
    : m_model(model), m_panel(model.id("GB3D_rv")) {
    struct Key {
        QKeySequence sequence;
        const char* button;
    };
    const Key keys[] = {
        {QKeySequence(Qt::Key_Escape), "B_esc"},
        {QKeySequence(Qt::CTRL | Qt::Key_Return), "B_ok"},
        {QKeySequence(Qt::CTRL | Qt::Key_Enter), "B_ok"}, // the keypad's Enter
        {QKeySequence(Qt::CTRL | Qt::Key_S), "B_ok"},
    };
    for (const Key& key : keys) {
        auto* shortcut = new QShortcut(key.sequence, &window);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        shortcut->setAutoRepeat(false);
        const std::string button = key.button;
        // A key does what a click on the button does, and only when such a click could happen.
        connect(shortcut, &QShortcut::activated, this, [this, &sink, button] {
            const ControlId id = m_model.id(button);
            if (m_model.isEffectivelyVisible(id) && m_model.isEffectivelyEnabled(id))
                sink.handle(ControlEvent{button, -1, EventKind::Click});
        });
        m_shortcuts.push_back(shortcut);
    }
    m_subscription = m_model.subscribe([this](ControlId id, Property property) {
        if (property == Property::Visible && id == m_panel)
            follow();
    });
    follow();
}

EditorKeys::~EditorKeys() {
    m_model.unsubscribe(m_subscription);
    for (const QPointer<QShortcut>& shortcut : m_shortcuts)
        delete shortcut.data();
}

// A disabled shortcut leaves its key to the focused widget and to the rest of the window.
void EditorKeys::follow() {
    const bool open = m_model.get(m_panel).visible;
    for (const QPointer<QShortcut>& shortcut : m_shortcuts) {
        if (shortcut)
            shortcut->setEnabled(open);
    }
}

} // namespace dayscape::qt
