// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/watchers/QtAlarm.h"

#include <utility>

namespace dayscape::qt {

QtAlarm::QtAlarm(std::function<void()> ring) : m_ring(std::move(ring)) {
    m_timer.setSingleShot(true);
    // Minutes may pass between two syncs: a coarse timer lets the system wake less often.
    m_timer.setTimerType(Qt::CoarseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { m_ring(); });
}

void QtAlarm::set(std::chrono::milliseconds delay) { m_timer.start(delay); }

void QtAlarm::cancel() { m_timer.stop(); }

} // namespace dayscape::qt
