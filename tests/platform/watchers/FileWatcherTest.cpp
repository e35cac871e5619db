// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/watchers/FileWatcher.h"
#include "support/Fakes.h"
#include "support/QtTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace dayscape::test {
namespace {

// Lets the event loop run until the count reaches at least `count` or two seconds pass.
bool waitFor(const int& seen, int count) {
    QElapsedTimer timer;
    timer.start();
    while (seen < count && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return seen >= count;
}

void settle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Each way another program changes the settings file is told once, and within a second.
TEST(FileWatcher, SeesEveryWayTheFileChanges) {
    qtApp();
    TempDir dir;
    const std::string file = dir.str() + "config/Orbe.INI";
    int seen = 0;
    qt::FileWatcher watcher(
        QString::fromStdString(file), [&] { ++seen; }, 50);

    // The folder and the file made for the first time (the first save of a new user).
    std::filesystem::create_directory(dir.path() / "config");
    dir.write("config/Orbe.INI", "[Rendez Vous]\n19960307=2/Dentist\n");
    ASSERT_TRUE(waitFor(seen, 1)) << "file made";

    // Written in place, as an editor that keeps the file does.
    std::ofstream(file, std::ios::app) << "19960308=1/Lunch\n";
    ASSERT_TRUE(waitFor(seen, 2)) << "written in place";

    // Replaced by a rename, as safe saves and sync tools do; twice, so the watch follows the new file.
    for (int round = 0; round < 2; ++round) {
        dir.write("config/Orbe.INI.new", "[Rendez Vous]\n19960309=" + std::to_string(round) + "/Moved\n");
        std::rename((file + ".new").c_str(), file.c_str());
        ASSERT_TRUE(waitFor(seen, 3 + round)) << "replaced, round " << round;
    }

    // Removed.
    std::filesystem::remove(file);
    ASSERT_TRUE(waitFor(seen, 5)) << "removed";

    // Other files of the folder are not the settings file.
    dir.write("config/WIN.INI", "[intl]\n");
    settle();
    EXPECT_EQ(seen, 5);
}

} // namespace
} // namespace dayscape::test
