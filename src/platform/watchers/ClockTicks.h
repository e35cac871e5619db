// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When to look at the clock for a new day: at every local midnight and once a minute besides. A
// machine that slept through midnight, or a clock put forward, is noticed within the minute.

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace dayscape::qt {

class ClockTicks final : public QObject {
public:
    explicit ClockTicks(std::function<void()> tick, std::chrono::milliseconds period = std::chrono::minutes(1));

    // Milliseconds from now to the next midnight of now's time zone; days of 23 or 25 hours included.
    static qint64 untilNextMidnight(const QDateTime& now);

private:
    void armMidnight();
    void ticked();

    std::function<void()> m_tick;
    QTimer m_midnight;
    QTimer m_periodic;
};

} // namespace dayscape::qt
