// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard and the wheel of the controls that pass them to the logic, and the focus both ways:
// the user's focus moves are written into the model, and a control is a tab stop exactly while its
// record says so.

#include "platform/ControlModel.h"
#include "platform/Events.h"

#include <QObject>

#include <vector>

namespace dayscape::qt {

class ControlBinding;

// No Q_OBJECT: it declares no signals, and moc cannot read the C++20 headers of the model.
class ControlInput final : public QObject {
public:
    // The binding (with its model) and the sink must outlive this object.
    ControlInput(ControlBinding& binding, EventSink& sink);
    ~ControlInput() override;
    ControlInput(const ControlInput&) = delete;
    ControlInput& operator=(const ControlInput&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach(const std::vector<ControlId>& made);
    ControlId idOf(const QObject* object) const;
    void applyTabStop(ControlId id);
    void report(ControlId id, EventKind kind, KeyChord chord, int steps);

    ControlBinding& m_binding;
    ControlModel& m_model;
    EventSink& m_sink;
    std::vector<int> m_wheelRest; // eighths of a degree not yet making a whole notch, by control
    int m_subscription = 0;
};

} // namespace dayscape::qt
