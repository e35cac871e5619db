// SPDX-License-Identifier: GPL-3.0-or-later
// Two running instances saving notes into the same settings file at the same moment lose none of
// each other's notes and none of the lines already there.

#include "platform/linux/IniProfile.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace dayscape {
namespace {

using test::TempDir;

constexpr int NotesEach = 300;

std::string noteKey(int who, int i) {
    // The two instances keep notes for different days, in two different years.
    return std::to_string((1996 + who) * 10000 + (i / 28 % 12 + 1) * 100 + i % 28 + 1);
}
std::string noteValue(int who, int i) {
    return std::to_string(1 + who) + "/from " + std::to_string(who) + " #" + std::to_string(i);
}

// One instance: waits for the start signal, then saves its notes, rereading each one as the views do
// after a save. Exits 0 when every save returned true and read back.
[[noreturn]] void instance(const std::string& dir, int who, int startPipe) {
    char go = 0;
    if (::read(startPipe, &go, 1) != 1)
        _exit(3);
    IniProfileService profile(dir);
    for (int i = 0; i < NotesEach; ++i) {
        if (!profile.writePrivate("Rendez Vous", noteKey(who, i), noteValue(who, i), "Orbe.INI"))
            _exit(1);
        if (profile.readPrivate("Rendez Vous", noteKey(who, i), "", 256, "Orbe.INI") != noteValue(who, i))
            _exit(2);
        profile.readPrivate("Pavonet Dayscape", "Mode", "", 30, "Orbe.INI");
    }
    _exit(0);
}

void saveTogether(const TempDir& dir) {
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t children[2];
    for (int who = 0; who < 2; ++who) {
        children[who] = fork();
        ASSERT_GE(children[who], 0);
        if (children[who] == 0) {
            ::close(start[1]);
            instance(dir.str(), who, start[0]);
        }
    }
    ::close(start[0]);
    ASSERT_EQ(::write(start[1], "gg", 2), 2); // both start at once
    ::close(start[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "an instance saw a save fail (1) or not read back (2): " << status;
    }
}

TEST(ConcurrentSaves, TwoInstancesLoseNoNote) {
    // A fresh start without a file, and an existing Windows-written file, whose lines must all stay.
    const std::string windowsFile = "; Dayscape\r\n[Pavonet Dayscape]\r\nMode=WEEKLY\r\n\r\n[Rendez Vous]\r\n"
                                    "19950307=2/R\xE9union\r\n";
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        const bool fresh = round % 2 == 0;
        if (!fresh)
            dir.write("Orbe.INI", windowsFile);
        ASSERT_NO_FATAL_FAILURE(saveTogether(dir));

        IniProfileService reader(dir.str());
        int lost = 0;
        for (int who = 0; who < 2; ++who)
            for (int i = 0; i < NotesEach; ++i)
                lost += reader.readPrivate("Rendez Vous", noteKey(who, i), "", 256, "Orbe.INI") != noteValue(who, i);
        EXPECT_EQ(lost, 0) << "of " << 2 * NotesEach << " notes";
        const std::string bytes = dir.read("Orbe.INI");
        if (!fresh) {
            EXPECT_TRUE(bytes.starts_with("; Dayscape\r\n[Pavonet Dayscape]\r\nMode=WEEKLY\r\n\r\n[Rendez Vous]\r\n"
                                          "19950307=2/R\xE9union\r\n"))
                << bytes.substr(0, 200);
        }
        // Every note is one line: the file holds its header lines and the 600 notes, nothing more.
        const auto lines = std::count(bytes.begin(), bytes.end(), '\n');
        EXPECT_EQ(lines, 2 * NotesEach + (fresh ? 1 : 6));
        EXPECT_EQ(test::LeftBehind(dir.path(), {"Orbe.INI"}), std::vector<std::string>{});
    }
}

} // namespace
} // namespace dayscape
