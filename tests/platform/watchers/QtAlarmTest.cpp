// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/watchers/QtAlarm.h"
#include "support/QtTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace dayscape::test {
namespace {

// Rings once after its delay; a later set replaces the earlier, and a cancelled alarm stays silent.
TEST(QtAlarmTest, RingsOnceForTheLastSetAndNotWhenCancelled) {
    qtApp();
    int rings = 0;
    qt::QtAlarm alarm([&rings] { ++rings; });
    auto waitFor = [](std::chrono::milliseconds time) {
        const QDeadlineTimer deadline(time);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    alarm.set(std::chrono::milliseconds(20));
    alarm.set(std::chrono::milliseconds(40));
    waitFor(std::chrono::milliseconds(300));
    EXPECT_EQ(rings, 1);
    alarm.set(std::chrono::milliseconds(20));
    alarm.cancel();
    waitFor(std::chrono::milliseconds(150));
    EXPECT_EQ(rings, 1);
}

} // namespace
} // namespace dayscape::test
