// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store when others get in its way: another program writing the file, a peer that
// keeps the lock, a read-only or oversized file, leftovers of a killed save, names at the limit.

#include "platform/linux/IniProfile.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace dayscape {
namespace {

using namespace std::literals;
using test::TempDir;
using Kind = WriteFailure::Kind;
namespace fs = std::filesystem;

constexpr std::string_view Settings = "[Pavonet Dayscape]\nMode=WEEKLY\n[Rendez Vous]\n19960307=2/Dentist\n";

// Short waits, so that a test of giving up gives up quickly.
IniProfileService quickService(const std::string& dir) {
    return IniProfileService(dir, {.lockWait = 300ms, .writerWait = 300ms});
}

ino_t inodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Another program rewrites the file in place again and again, as "truncate -s 0; cat full >>" does:
// cut to nothing, a moment when no one holds it, then appended to in pieces. Every read, by a command
// that reads once and by a window that reads on, is of the whole file or fails with the reason:
// never part of the notes with no failure.
TEST(StoreWithAnotherWriter, ReadsDuringARewriteInPlaceAreWholeOrFail) {
    TempDir dir;
    constexpr int Notes = 20'000;
    std::string full = "[Rendez Vous]\n";
    for (int i = 0; i < Notes; ++i)
        full += std::to_string(20000000 + i) + "=1/a note of some length, as years of them are\n";
    const std::string path = dir.write("Orbe.INI", full);
    const std::string last = std::to_string(20000000 + Notes - 1);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const auto until = std::chrono::steady_clock::now() + 1500ms;
        for (int round = 0; std::chrono::steady_clock::now() < until; ++round) {
            ::close(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
            std::this_thread::sleep_for(1ms); // the next command starting
            const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            for (std::size_t at = 0; at < full.size(); at += 65536) {
                if (::write(fd, full.data() + at, std::min<std::size_t>(65536, full.size() - at)) < 0)
                    _exit(1);
                std::this_thread::sleep_for(200us);
            }
            ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(round % 5 * 10));
        }
        _exit(0);
    }
    const IniProfileService::Limits limits{.lockWait = 300ms, .writerWait = 300ms};
    IniProfileService window(dir.str(), limits);
    int whole = 0, failed = 0, partial = 0;
    for (int status = 0; waitpid(writer, &status, WNOHANG) == 0;) {
        const SectionRead read = IniProfileService(dir.str(), limits).readSection("Rendez Vous", 255, "Orbe.INI");
        if (!read.failure.empty())
            ++failed;
        else if (read.entries.size() == Notes)
            ++whole;
        else
            ++partial;
        const std::string value = window.readPrivate("Rendez Vous", last, "", 255, "Orbe.INI");
        if (value.empty() && window.readFailure("Orbe.INI").empty())
            ++partial;
    }
    EXPECT_EQ(partial, 0) << whole << " whole reads, " << failed << " failed";
    EXPECT_EQ(IniProfileService(dir.str()).readSection("Rendez Vous", 255, "Orbe.INI").entries.size(),
              std::size_t{Notes});
}

// A program that keeps the file open for writing and writes nothing: the window's first read waits
// for it and then says why; the reads after it do not each wait again, and a save still waits its
// own time. Once that program has written and closed the file, the next read takes it.
TEST(StoreWithAnotherWriter, AWindowWaitsForAnIdleWriterOnceNotAtEveryRead) {
    TempDir dir;
    const std::string file = dir.write("Orbe.INI", Settings);
    IniProfileService window = quickService(dir.str());
    const int editor = ::open(file.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(editor, 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(window.readPrivate("Pavonet Dayscape", "Mode", "MONTHLY", 30, "Orbe.INI"), "MONTHLY");
    EXPECT_NE(window.readFailure("Orbe.INI").find("another program"), std::string::npos);
    const auto firstRead = std::chrono::steady_clock::now() - start;
    for (int i = 0; i < 20; ++i)
        window.readPrivate("Rendez Vous", "19960307", "", 255, "Orbe.INI");
    const auto twentyMore = std::chrono::steady_clock::now() - start - firstRead;
    EXPECT_GE(firstRead, 300ms);
    EXPECT_LT(twentyMore, firstRead) << "each read waited again";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(window.writePrivate("Rendez Vous", "19960308", "1/x", "Orbe.INI"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(window.lastWriteFailure().kind, Kind::OtherWriter);
    EXPECT_GE(std::chrono::steady_clock::now() - start - firstRead - twentyMore, 300ms) << "the save did not wait";

    ASSERT_EQ(::write(editor, "19960308=1/by hand\n", 19), 19);
    ::close(editor);
    std::this_thread::sleep_for(50ms); // the moment a file changed in place must stand
    EXPECT_EQ(window.readPrivate("Rendez Vous", "19960308", "", 255, "Orbe.INI"), "1/by hand");
    EXPECT_EQ(window.readFailure("Orbe.INI"), "");
}

TEST(StoreWithAnotherWriter, WaitsWhileTheFileIsOpenForWritingThenKeepsBothChanges) {
    TempDir dir;
    const std::string file = dir.write("Orbe.INI", Settings);
    IniProfileService profile(dir.str());
    ASSERT_EQ(profile.readPrivate("Pavonet Dayscape", "Mode", "", 30, file), "WEEKLY");

    // An editor rewrites the file in place, slowly: half of it now, the rest a moment later.
    const int editor = ::open(file.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(editor, 0);
    ASSERT_EQ(::write(editor, "[Pavonet Dayscape]\nMode=YEARLY\n", 31), 31);
    std::thread rest([editor] {
        std::this_thread::sleep_for(200ms);
        const std::string_view tail = "[Rendez Vous]\n19960307=2/Dentist\n19960308=1/Added by hand\n";
        EXPECT_EQ(::write(editor, tail.data(), tail.size()), static_cast<ssize_t>(tail.size()));
        ::close(editor);
    });
    const bool saved = profile.writePrivate("Rendez Vous", "19960309", "3/Saved meanwhile", file);
    rest.join();

    ASSERT_TRUE(saved);
    EXPECT_EQ(dir.read("Orbe.INI"), "[Pavonet Dayscape]\nMode=YEARLY\n[Rendez Vous]\n19960307=2/Dentist\n"
                                    "19960308=1/Added by hand\n19960309=3/Saved meanwhile\n");
}

TEST(StoreWithAnotherWriter, GivesUpAfterABoundedWaitAndLeavesTheFileAlone) {
    TempDir dir;
    const std::string file = dir.write("Orbe.INI", Settings);
    IniProfileService profile = quickService(dir.str());
    const int editor = ::open(file.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(editor, 0);

    const auto start = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(profile.writePrivate("Rendez Vous", "19960309", "3/Note", file));
    const std::string told = testing::internal::GetCapturedStderr();
    ::close(editor);

    EXPECT_EQ(profile.lastWriteFailure().kind, Kind::OtherWriter);
    EXPECT_NE(told.find("another program"), std::string::npos) << told;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(dir.read("Orbe.INI"), Settings);
    EXPECT_TRUE(profile.writePrivate("Rendez Vous", "19960309", "3/Note", file)) << "works once the editor is done";
}

TEST(StoreWithAnotherWriter, ASaveStartsOverWhenTheFileWasReplacedMeanwhile) {
    TempDir dir;
    const std::string file = dir.write("Orbe.INI", Settings);
    IniProfileService profile(dir.str());
    ASSERT_TRUE(profile.writePrivate("Rendez Vous", "19960310", "1/First", file));
    // A copy-and-rename editor saves its version; the cached copy is now stale in every way but the
    // count of Dayscape's own saves.
    dir.write("Orbe.INI.new", "[Rendez Vous]\n19960311=4/By sed\n");
    fs::rename(dir.path() / "Orbe.INI.new", file);
    ASSERT_TRUE(profile.writePrivate("Rendez Vous", "19960312", "2/Second", file));
    EXPECT_EQ(dir.read("Orbe.INI"), "[Rendez Vous]\n19960311=4/By sed\n19960312=2/Second\n");
}

TEST(StoreWithAStuckPeer, GivesUpOnALockHeldTooLong) {
    TempDir dir;
    const std::string file = dir.write("Orbe.INI", Settings);
    const int peer = ::open((dir.str() + ".Orbe.INI.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(flock(peer, LOCK_EX), 0);
    IniProfileService profile = quickService(dir.str());

    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(profile.writePrivate("Pavonet Dayscape", "X", "1935", file));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(profile.lastWriteFailure().kind, Kind::Locked);
    EXPECT_EQ(profile.readPrivate("Pavonet Dayscape", "Mode", "", 30, file), "WEEKLY") << "reads need no lock";
    ::close(peer);
    EXPECT_TRUE(profile.writePrivate("Pavonet Dayscape", "X", "1935", file));
}

TEST(StoreRefuses, AReadOnlyFileAndAnOversizedOne) {
    TempDir dir;
    const std::string file = dir.write("Orbe.INI", Settings);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    IniProfileService profile = quickService(dir.str());
    const ino_t inode = inodeOf(file);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(profile.writePrivate("Pavonet Dayscape", "Mode", "YEARLY", file));
    EXPECT_EQ(profile.lastWriteFailure().kind, Kind::ReadOnly);
    EXPECT_EQ(inodeOf(file), inode) << "not replaced";
    EXPECT_EQ(dir.read("Orbe.INI"), Settings);

    // Over the size limit: reads give the defaults, writes change nothing, and it is said once.
    IniProfileService small(dir.str(), {.maxFileSize = 32});
    const std::string big = dir.write("big/Orbe.INI", Settings);
    EXPECT_EQ(small.readPrivate("Pavonet Dayscape", "Mode", "Monthly", 30, big), "Monthly");
    EXPECT_EQ(small.readPrivate("Rendez Vous", "19960307", "", 255, big), "");
    EXPECT_FALSE(small.writePrivate("Pavonet Dayscape", "ImageDir", "/x/", big));
    EXPECT_EQ(small.lastWriteFailure().kind, Kind::TooLarge);
    // At the limit: a save that would grow the file past it is refused, so that the file still reads.
    const std::string atLimit = dir.write("limit/Orbe.INI", Settings);
    IniProfileService limited(dir.str(), {.maxFileSize = Settings.size()});
    EXPECT_FALSE(limited.writePrivate("Rendez Vous", "19960308", "1/one more", atLimit));
    EXPECT_EQ(limited.lastWriteFailure().kind, Kind::TooLarge);
    EXPECT_TRUE(limited.writePrivate("Pavonet Dayscape", "Mode", "YEARLY", atLimit)) << "the same size is fine";
    EXPECT_EQ(limited.readPrivate("Rendez Vous", "19960307", "", 255, atLimit), "2/Dentist");
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(dir.read("big/Orbe.INI"), Settings);
    EXPECT_NE(told.find("larger than"), std::string::npos) << told;
    EXPECT_NE(told.find("would grow larger than"), std::string::npos) << told;
}

TEST(StoreFiles, PrivateModesBackupAndShortTemporaryNames) {
    TempDir dir;
    // A new folder and file are the user's alone; an existing file keeps the mode it has.
    IniProfileService fresh(dir.str() + "new/dayscape");
    ASSERT_TRUE(fresh.writePrivate("S", "k", "1", "Orbe.INI"));
    EXPECT_EQ(modeOf(dir.str() + "new"), 0700u);
    EXPECT_EQ(modeOf(dir.str() + "new/dayscape"), 0700u);
    EXPECT_EQ(modeOf(dir.str() + "new/dayscape/Orbe.INI"), 0600u);
    const std::string shared = dir.write("Orbe.INI", Settings);
    ::chmod(shared.c_str(), 0640);
    IniProfileService profile(dir.str());
    ASSERT_TRUE(profile.writePrivate("Pavonet Dayscape", "Mode", "YEARLY", shared));
    EXPECT_EQ(modeOf(shared), 0640u);

    // The version a save replaces is kept, one generation.
    EXPECT_EQ(dir.read("Orbe.INI.bak"), Settings);
    ASSERT_TRUE(profile.writePrivate("Pavonet Dayscape", "Mode", "MONTHLY", shared));
    EXPECT_EQ(dir.read("Orbe.INI.bak"), "[Pavonet Dayscape]\nMode=YEARLY\n[Rendez Vous]\n19960307=2/Dentist\n");

    // A killed save's temporary is found by its name, and a name at the file system's limit saves.
    dir.write(".Orbe.INI~", "half a file");
    ASSERT_TRUE(profile.writePrivate("Pavonet Dayscape", "Mode", "WEEKLY", shared));
    EXPECT_FALSE(fs::exists(dir.path() / ".Orbe.INI~"));
    // A save killed after its backup, before its rename, leaves the backup as a second name of the
    // file: the next backup is made all the same, and leaves nothing behind.
    fs::remove(dir.path() / "Orbe.INI.bak");
    fs::create_hard_link(shared, dir.path() / "Orbe.INI.bak");
    ASSERT_TRUE(profile.writePrivate("Pavonet Dayscape", "Mode", "DAILY", shared));
    EXPECT_EQ(dir.read("Orbe.INI.bak"), "[Pavonet Dayscape]\nMode=WEEKLY\n[Rendez Vous]\n19960307=2/Dentist\n");
    EXPECT_EQ(test::LeftBehind(dir.path(), {"Orbe.INI"}, {"new"}), std::vector<std::string>{});
    const std::string longName(NAME_MAX, 'n');
    ASSERT_TRUE(profile.writePrivate("S", "k", "1", dir.str() + longName));
    EXPECT_EQ(dir.read(longName), "[S]\r\nk=1\r\n");
    ASSERT_TRUE(profile.writePrivate("S", "k", "2", dir.str() + longName));
    EXPECT_EQ(dir.read(longName), "[S]\r\nk=2\r\n");
}

TEST(StoreSaves, SeveralKeysInOneReplaceAndAnUnchangedOneInNone) {
    TempDir dir;
    const std::string file = dir.write("Orbe.INI", Settings);
    IniProfileService profile(dir.str());
    const ProfileEntry quit[] = {
        {"Pavonet Dayscape", "UsingWallPaper", "-1"},
        {"Pavonet Dayscape", "Mode", "YEARLY"},
        {"Pavonet Dayscape", "X", "1935"},
        {"Pavonet Dayscape", "Y", "120"},
    };
    ASSERT_TRUE(profile.writePrivateAll(quit, file));
    EXPECT_EQ(dir.read("Orbe.INI"), "[Pavonet Dayscape]\nMode=YEARLY\nUsingWallPaper=-1\nX=1935\nY=120\n"
                                    "[Rendez Vous]\n19960307=2/Dentist\n");
    EXPECT_EQ(dir.read("Orbe.INI.bak"), Settings) << "one replace: the backup is the file before the quit";

    const ino_t inode = inodeOf(file);
    ASSERT_TRUE(profile.writePrivateAll(quit, file));
    ASSERT_TRUE(profile.writePrivate("Pavonet Dayscape", "x", "1935", file));
    EXPECT_EQ(inodeOf(file), inode);
}

} // namespace
} // namespace dayscape
