// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The alarm of the window's sync, as a single-shot timer of the window's event loop.

#include "platform/Alarm.h"

#include <QTimer>

#include <functional>

namespace dayscape::qt {

class QtAlarm final : public Alarm {
public:
    // ring: what the alarm does when it rings (the window hears its SyncDue event).
    explicit QtAlarm(std::function<void()> ring);
    void set(std::chrono::milliseconds delay) override;
    void cancel() override;

private:
    std::function<void()> m_ring;
    QTimer m_timer;
};

} // namespace dayscape::qt
