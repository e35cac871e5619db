// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/watchers/ClockTicks.h"

#include <QTimeZone>

#include <utility>

namespace dayscape::qt {

namespace {

// A little after midnight, so the clock surely reads the new day when the tick comes.
constexpr qint64 AfterMidnight = 250;

} // namespace

ClockTicks::ClockTicks(std::function<void()> tick, std::chrono::milliseconds period) : m_tick(std::move(tick)) {
    // A coarse timer may fire minutes away from a moment hours ahead; midnight needs a precise one.
    m_midnight.setSingleShot(true);
    m_midnight.setTimerType(Qt::PreciseTimer);
    connect(&m_midnight, &QTimer::timeout, this, &ClockTicks::ticked);
    m_periodic.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_periodic, &QTimer::timeout, this, &ClockTicks::ticked);
    m_periodic.start(period);
    armMidnight();
}

qint64 ClockTicks::untilNextMidnight(const QDateTime& now) {
    return now.msecsTo(now.date().addDays(1).startOfDay(now.timeZone()));
}

// Timers do not run while the machine sleeps, and the clock may be set: the next midnight is
// measured again at every tick.
void ClockTicks::armMidnight() { m_midnight.start(untilNextMidnight(QDateTime::currentDateTime()) + AfterMidnight); }

void ClockTicks::ticked() {
    armMidnight();
    m_tick();
}

} // namespace dayscape::qt
