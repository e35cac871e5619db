// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/QtTestSupport.h"

#include "platform/watchers/ClockTicks.h"

#include <QDeadlineTimer>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace dayscape::test {
namespace {

constexpr qint64 Hour = 3600 * 1000;

// Each case gives a moment in Paris and the milliseconds left until the next day begins, so
// 23:59:59.900 leaves 100. Exactly at midnight the answer is a full 24 hours, not 0: the day just
// begun does not count as the next one.
TEST(ClockTicks, MidnightIsTheNextStartOfADayInTheTimeZone) {
    const QTimeZone paris("Europe/Paris");
    ASSERT_TRUE(paris.isValid());
    struct Case {
        QDateTime now;
        qint64 expected;
    };
    const Case cases[] = {
        {QDateTime(QDate(2026, 12, 24), QTime(12, 0), paris), 12 * Hour},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 900), paris), 100},
        {QDateTime(QDate(2026, 12, 24), QTime(0, 0), paris), 24 * Hour},
        // The clocks go forward on 29 March and back on 25 October: days of 23 and 25 hours.
        {QDateTime(QDate(2026, 3, 29), QTime(0, 30), paris), 22 * Hour + Hour / 2},
        {QDateTime(QDate(2026, 10, 25), QTime(0, 30), paris), 24 * Hour + Hour / 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qt::ClockTicks::untilNextMidnight(c.now), c.expected)
            << c.now.toString(Qt::ISODateWithMs).toStdString();
}

// Two ticks are asked for, since a single one would not show that the 10 ms period repeats. The
// wait ends at the second tick or after five seconds, so a timer that never fires fails the check
// instead of hanging the test.
TEST(ClockTicks, TicksPeriodicallyBesidesMidnight) {
    qtApp();
    int ticks = 0;
    qt::ClockTicks clockTicks([&] { ++ticks; }, std::chrono::milliseconds(10));
    QDeadlineTimer deadline(5000);
    while (ticks < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(ticks, 2);
}

} // namespace
} // namespace dayscape::test
