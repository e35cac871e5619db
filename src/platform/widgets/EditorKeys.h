// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys the design table gives its controls (the appointment editor's: Escape cancels, Ctrl+Enter
// and Ctrl+S save). A key is live only while the panel that holds its control is shown, so it takes
// no key from the rest of the window, and it presses the control only when a click could.

#include "platform/ControlModel.h"
#include "platform/Events.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <set>
#include <vector>

class QShortcut;

namespace dayscape::qt {

// No Q_OBJECT: it declares no signals, and moc cannot read the C++20 headers of the model.
class EditorKeys final : public QObject {
public:
    // window: the main window or its client area, any widget that holds the editor's controls.
    // The model and the sink must outlive this object; the window may go first or after it.
    EditorKeys(QWidget& window, ControlModel& model, EventSink& sink);
    ~EditorKeys() override;
    EditorKeys(const EditorKeys&) = delete;
    EditorKeys& operator=(const EditorKeys&) = delete;

private:
    void follow();

    struct Shortcut {
        QPointer<QShortcut> shortcut; // owned by the window
        ControlId container;          // the panel whose visibility it follows
    };

    ControlModel& m_model;
    std::vector<Shortcut> m_shortcuts;
    std::set<ControlId> m_containers;
    int m_subscription = 0;
};

} // namespace dayscape::qt
