// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard of the appointment editor, as users expect of a dialog-like panel: Escape cancels,
// Ctrl+Enter and Ctrl+S save. Enter alone stays a line break in the note and the mouse works as
// before. The keys are live only while the editor panel is shown, so they take no key from the
// rest of the window.

#include "platform/ControlModel.h"
#include "platform/Events.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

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

    ControlModel& m_model;
    ControlId m_panel;
    std::vector<QPointer<QShortcut>> m_shortcuts; // owned by the window
    int m_subscription = 0;
};

} // namespace dayscape::qt
