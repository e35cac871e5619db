// SPDX-License-Identifier: GPL-3.0-or-later
// A program killed at any moment while saving notes leaves a settings file that parses whole and holds
// every note whose save had returned.

#include "platform/linux/IniProfile.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace dayscape {
namespace {

using test::TempDir;

constexpr std::string_view Settings = "[Pavonet Dayscape]\n"
                                      "Mode=WEEKLY\n"
                                      "X=1935\n"
                                      "\n"
                                      "[Rendez Vous]\n";

std::string noteKey(int i) { return std::to_string(20000000 + i); }
// Values of many lengths, so a kill can land in files of every size and in the middle of a line.
std::string noteValue(int i) {
    return std::to_string(i % 5) + "/note " + std::to_string(i) + ":" +
           std::string(static_cast<std::size_t>(i * 7 % 61), 'n');
}

// Saves notes first, first + 1, ... until killed; writes each index to the pipe once its save has
// returned true, and the index's complement when a save failed.
[[noreturn]] void saveForever(const std::string& dir, int first, int pipeOut) {
    IniProfileService profile(dir);
    for (int i = first;; ++i) {
        const bool saved = profile.writePrivate("Rendez Vous", noteKey(i), noteValue(i), "Orbe.INI");
        const int report = saved ? i : ~i;
        if (::write(pipeOut, &report, sizeof report) != sizeof report)
            _exit(2);
    }
}

// Every line of the file is one the program wrote, whole and ended: a section header, one of the
// settings lines, a blank line or a note with exactly the value saved for its key.
void expectWellFormed(const std::string& bytes, int round) {
    ASSERT_TRUE(bytes.empty() || bytes.back() == '\n') << "round " << round << ": the last line is cut short";
    std::istringstream lines(bytes);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line == "[Pavonet Dayscape]" || line == "[Rendez Vous]" || line == "Mode=WEEKLY" ||
            line == "X=1935")
            continue;
        const auto equals = line.find('=');
        ASSERT_EQ(equals, 8u) << "round " << round << ": not a note line: " << line;
        const int i = std::stoi(line.substr(0, 8)) - 20000000;
        ASSERT_EQ(line.substr(9), noteValue(i)) << "round " << round << ": a note was cut or mixed: " << line;
    }
}

TEST(CrashSafety, KilledWhileSavingNeverLosesASavedNote) {
    TempDir dir;
    dir.write("Orbe.INI", Settings);
    std::mt19937 random(20240601);
    constexpr int Kills = 200;
    int next = 0;           // first index the next child saves
    std::vector<int> saved; // notes whose save returned, over all rounds

    for (int round = 0; round < Kills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            saveForever(dir.str(), next, fds[1]);
        }
        ::close(fds[1]);
        // Most kills come while saves run back to back; a few come at once, before or during the first.
        const int waitMicros =
            round % 10 == 0 ? static_cast<int>(random() % 500) : 1000 + static_cast<int>(random() % 30000);
        std::this_thread::sleep_for(std::chrono::microseconds(waitMicros));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";

        // Every report written before the kill is in the pipe.
        int returned = 0;
        int report = 0;
        while (::read(fds[0], &report, sizeof report) == sizeof report) {
            ASSERT_GE(report, 0) << "round " << round << ": saving note " << ~report << " failed";
            saved.push_back(report);
            ++returned;
        }
        ::close(fds[0]);

        const std::string bytes = dir.read("Orbe.INI");
        ASSERT_NO_FATAL_FAILURE(expectWellFormed(bytes, round));
        IniProfileService reader(dir.str());
        ASSERT_EQ(reader.readPrivate("Pavonet Dayscape", "Mode", "", 30, "Orbe.INI"), "WEEKLY");
        for (int i : saved)
            ASSERT_EQ(reader.readPrivate("Rendez Vous", noteKey(i), "", 256, "Orbe.INI"), noteValue(i))
                << "round " << round << ": note " << i << " was saved but is gone";
        // A kill mid-save may leave its temporary copy, and that of the backup, behind; the next save
        // clears them, so they never pile up.
        for (const std::string& left : test::LeftBehind(dir.path(), {"Orbe.INI"}))
            ASSERT_TRUE(left == ".Orbe.INI~" || left == ".Orbe.INI.bak~") << "round " << round << ": " << left;
        // The save in flight at the kill may or may not have reached the file (never halfway, as checked
        // above); the next child starts after it.
        next += returned + 1;
    }
    EXPECT_GT(saved.size(), std::size_t{Kills / 4}) << "the children must have had time to save";
    ASSERT_TRUE(IniProfileService(dir.str()).writePrivate("Rendez Vous", noteKey(next), noteValue(next), "Orbe.INI"));
    EXPECT_EQ(test::LeftBehind(dir.path(), {"Orbe.INI"}), std::vector<std::string>{})
        << "a save that runs to its end clears what the killed ones left";
}

} // namespace
} // namespace dayscape
