#pragma once
// The window's shortcuts: each key of the table clicks its control, wherever the focus is, while a
// click on that control could happen. A key whose controls are all hidden or disabled is left to
// the focused widget (Enter stays a line break in the note while no panel wants it).

#include "platform/ControlModel.h"
#include "platform/Events.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <span>
#include <vector>

class QShortcut;

namespace dayscape::qt {

// No Q_OBJECT: it declares no signals, and moc cannot read the C++20 headers of the model.
class WindowKeys final : public QObject {
public:
    // window: the main window or its client area, any widget that holds the controls. The model,
    // the sink and the table must outlive this object; the window may go first or after it.
    WindowKeys(QWidget& window, ControlModel& model, EventSink& sink, std::span<const Shortcut> shortcuts);
    ~WindowKeys() override;
    WindowKeys(const WindowKeys&) = delete;
    WindowKeys& operator=(const WindowKeys&) = delete;

private:
    struct Binding {
        KeyChord chord;
        QPointer<QShortcut> shortcut; // owned by the window
    };
    // The first row of the chord whose control can be clicked now; nullptr when none can.
    const Shortcut* target(KeyChord chord) const;
    void follow();

    ControlModel& m_model;
    std::span<const Shortcut> m_shortcuts;
    std::vector<ControlId> m_targets; // the control of each row of the table, looked up once
    std::vector<Binding> m_bindings;
    int m_subscription = 0;
};

} // namespace dayscape::qt
