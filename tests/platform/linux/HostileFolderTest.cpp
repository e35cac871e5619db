// SPDX-License-Identifier: GPL-3.0-or-later
// Settings folders that refuse writes: a read-only folder, a full disk, a settings file that is a
// symbolic link to somewhere unwritable or to nothing. The profile keeps reading, a failed save is
// told on standard error once however often it is tried, and the existing file is never harmed.
//
// Each case runs in a forked child with its standard error on a pipe, so the lines it tells can be
// counted and the child may drop root or enter a mount namespace of its own.

#include "platform/linux/IniProfile.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dayscape {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

constexpr int Skipped = 77;
constexpr std::string_view Settings =
    "[Pavonet Dayscape]\r\nMode=WEEKLY\r\nX=1935\r\n[Rendez Vous]\r\n19960307=2/Dentist\r\n";

// What the child found wrong, one line each, sent back to the parent.
class Findings {
public:
    explicit Findings(int fd) : m_fd(fd) {}
    void check(bool ok, const std::string& what) {
        if (!ok)
            say(what + "\n");
    }
    [[noreturn]] void skip(const std::string& why) {
        say(why);
        _exit(Skipped);
    }

private:
    void say(const std::string& text) {
        if (::write(m_fd, text.data(), text.size()) < 0)
            _exit(4);
    }
    int m_fd;
};

struct ChildResult {
    int status = 0;
    std::string findings;
    std::string stderrText;
};

std::string drain(int fd) {
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return out;
}

ChildResult inChild(const std::function<void(Findings&)>& body) {
    int findings[2], errors[2];
    if (pipe(findings) != 0 || pipe(errors) != 0)
        return {-1, "pipe failed", ""};
    const pid_t child = fork();
    if (child == 0) {
        ::close(findings[0]);
        ::close(errors[0]);
        dup2(errors[1], STDERR_FILENO);
        Findings found(findings[1]);
        body(found);
        _exit(0);
    }
    ::close(findings[1]);
    ::close(errors[1]);
    ChildResult result;
    result.findings = drain(findings[0]);
    result.stderrText = drain(errors[0]);
    waitpid(child, &result.status, 0);
    return result;
}

// Root may write anywhere whatever the permission bits say, so a child running as root becomes
// "nobody" before it meets a read-only folder.
void becomeUnprivileged(Findings& found) {
    if (geteuid() != 0)
        return;
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
        found.skip("running as root and cannot drop to the user nobody");
}

// The profile as the program uses it in an unwritable place: the stored values read back, the saves
// of a session all fail, and none of them changes a byte of the file.
void useRefusingProfile(Findings& found, const std::string& dir, const std::string& file, std::string_view bytes) {
    IniProfileService profile(dir);
    found.check(profile.readPrivate("Pavonet Dayscape", "Mode", "MONTHLY", 30, "Orbe.INI") == "WEEKLY",
                "Mode does not read back");
    found.check(profile.readPrivate("Rendez Vous", "19960307", "", 256, "Orbe.INI") == "2/Dentist",
                "the note does not read back");
    found.check(profile.readPrivate("Rendez Vous", "19960308", "", 256, "Orbe.INI").empty(),
                "an absent note does not read as empty");
    for (int i = 0; i < 20; ++i)
        found.check(
            !profile.writePrivate("Rendez Vous", std::to_string(19960310 + i), "1/x" + std::string(i, 'y'), "Orbe.INI"),
            "a save reported success");
    found.check(!profile.writePrivate("Pavonet Dayscape", "Mode", "YEARLY", "Orbe.INI"),
                "the quit save reported success");
    std::ifstream in(file, std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    found.check(now == bytes, "the settings file changed: " + now);
    found.check(profile.readPrivate("Pavonet Dayscape", "Mode", "MONTHLY", 30, "Orbe.INI") == "WEEKLY",
                "Mode no longer reads back after the failed saves");
}

// The child ran to its end without findings and told the failure on one line naming the file.
void expectToldOnce(const ChildResult& result, const std::string& named = "Orbe.INI") {
    if (WIFEXITED(result.status) && WEXITSTATUS(result.status) == Skipped)
        GTEST_SKIP() << result.findings;
    EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0) << "child status " << result.status;
    EXPECT_EQ(result.findings, "");
    // A file there that cannot be read is told once too, by the first read.
    const auto told = [&](const char* what) {
        std::size_t count = 0;
        for (std::size_t at = 0; (at = result.stderrText.find(what, at)) != std::string::npos; ++at)
            ++count;
        return count;
    };
    EXPECT_EQ(told("cannot save"), 1u) << "the failure must be told once, not at every save:\n" << result.stderrText;
    EXPECT_LE(told("cannot read"), 1u) << result.stderrText;
    EXPECT_EQ(std::count(result.stderrText.begin(), result.stderrText.end(), '\n'),
              static_cast<std::ptrdiff_t>(told("cannot save") + told("cannot read")))
        << result.stderrText;
    EXPECT_NE(result.stderrText.find(named), std::string::npos) << result.stderrText;
}

TEST(HostileFolder, ReadOnlyFolderKeepsReadingAndTellsOnce) {
    // Without the lock file, and with a lock file left writable by an earlier run: the save then
    // fails one step later, at the new copy of the file.
    for (const bool lockThere : {false, true}) {
        SCOPED_TRACE(lockThere ? "lock file present" : "no lock file");
        TempDir dir;
        const std::string file = dir.write("Orbe.INI", Settings);
        if (lockThere) {
            dir.write(".Orbe.INI.lock", "");
            fs::permissions(dir.path() / ".Orbe.INI.lock", fs::perms::all);
        }
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        const ChildResult result = inChild([&](Findings& found) {
            becomeUnprivileged(found);
            useRefusingProfile(found, dir.str(), file, Settings);
        });
        expectToldOnce(result);
        if (IsSkipped())
            return;
        if (!lockThere) {
            EXPECT_NE(result.stderrText.find("lock"), std::string::npos) << result.stderrText;
        }
        EXPECT_EQ(dir.read("Orbe.INI"), Settings);
        EXPECT_EQ(test::LeftBehind(dir.path(), {"Orbe.INI"}), std::vector<std::string>{});
    }
}

TEST(HostileFolder, FullDiskKeepsTheOldFileAndTellsOnce) {
    // A real full file system: a 1 MiB tmpfs, mounted in a mount namespace of the child's own so
    // nothing outside sees it. That needs root (or CAP_SYS_ADMIN); elsewhere the test is skipped, and
    // the file size limit test of the profile service stands in for it.
    TempDir dir;
    const ChildResult result = inChild([&](Findings& found) {
        if (unshare(CLONE_NEWNS) != 0)
            found.skip("cannot make a private mount namespace (needs root): " + std::string(std::strerror(errno)));
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0)
            found.skip("cannot mount a small tmpfs: " + std::string(std::strerror(errno)));

        // Notes enough to fill half the disk, then a filler file takes the rest.
        std::string bytes(Settings);
        for (int i = 0; bytes.size() < 500'000; ++i)
            bytes += std::to_string(20000000 + i) + "=1/" + std::string(60, 'n') + "\r\n";
        const std::string file = dir.write("Orbe.INI", bytes);
        {
            const int fd = ::open((dir.str() + "filler").c_str(), O_WRONLY | O_CREAT, 0644);
            const std::string block(4096, 'f');
            while (::write(fd, block.data(), block.size()) > 0) {
            }
            found.check(errno == ENOSPC, "the filler did not fill the disk");
            ::close(fd);
        }
        useRefusingProfile(found, dir.str(), file, bytes);
        found.check(test::LeftBehind(dir.path(), {"Orbe.INI"}, {"filler"}).empty(),
                    "a half-written copy was left behind");

        // Room again: the next save goes through and keeps everything.
        fs::remove(dir.path() / "filler");
        IniProfileService profile(dir.str());
        found.check(profile.writePrivate("Rendez Vous", "19960309", "3/after", "Orbe.INI"), "a save failed with room");
        found.check(profile.readPrivate("Rendez Vous", "20000000", "", 256, "Orbe.INI") == "1/" + std::string(60, 'n'),
                    "an old note was lost");
        umount(dir.path().c_str());
    });
    expectToldOnce(result);
    if (IsSkipped())
        return;
    EXPECT_NE(result.stderrText.find(std::strerror(ENOSPC)), std::string::npos) << result.stderrText;
}

TEST(HostileFolder, SymbolicLinksThatLeadNowhereWritable) {
    TempDir dir;
    fs::create_directories(dir.path() / "elsewhere");
    const std::string target = dir.write("elsewhere/real.ini", Settings);

    // The link leads into a read-only folder: the target keeps its bytes and the link stays a link.
    fs::create_symlink(target, dir.path() / "Orbe.INI");
    fs::permissions(dir.path() / "elsewhere",
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir.path(),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec | fs::perms::others_write);
    {
        SCOPED_TRACE("link into a read-only folder");
        // A failure names the file the link leads to, the one that could not be saved.
        expectToldOnce(inChild([&](Findings& found) {
                           becomeUnprivileged(found);
                           useRefusingProfile(found, dir.str(), target, Settings);
                       }),
                       "elsewhere/real.ini");
        if (IsSkipped())
            return;
        EXPECT_TRUE(fs::is_symlink(dir.path() / "Orbe.INI"));
        EXPECT_EQ(dir.read("elsewhere/real.ini"), Settings);
    }

    // A link to nothing, a link to itself and a link to a pipe: nothing to read, every save refused
    // once, the link left as it was (the pipe is never opened, so nothing blocks).
    mkfifo((dir.path() / "pipe").c_str(), 0666);
    struct Link {
        std::string to, what, named;
    };
    const Link links[] = {
        {"missing-folder/real.ini", "link to nothing", "missing-folder/real.ini"},
        {"Orbe.INI", "link to itself", "Orbe.INI"},
        {(dir.path() / "pipe").string(), "link to a pipe", "pipe"},
    };
    for (const auto& [to, what, named] : links) {
        SCOPED_TRACE(what);
        fs::remove(dir.path() / "Orbe.INI");
        fs::create_symlink(to, dir.path() / "Orbe.INI");
        const ChildResult result = inChild([&](Findings& found) {
            IniProfileService profile(dir.str());
            found.check(profile.readPrivate("Pavonet Dayscape", "Mode", "MONTHLY", 30, "Orbe.INI") == "MONTHLY",
                        "Mode does not read as its default");
            for (int i = 0; i < 10; ++i)
                found.check(!profile.writePrivate("Rendez Vous", std::to_string(19960310 + i), "1/x", "Orbe.INI"),
                            "a save reported success");
        });
        expectToldOnce(result, named);
        EXPECT_TRUE(fs::is_symlink(dir.path() / "Orbe.INI"));
        EXPECT_EQ(fs::read_symlink(dir.path() / "Orbe.INI").string(), to);
        EXPECT_FALSE(fs::exists(dir.path() / "missing-folder"));
        EXPECT_TRUE(fs::is_fifo(dir.path() / "pipe"));
        EXPECT_EQ(test::LeftBehind(dir.path(), {"Orbe.INI"}, {"elsewhere", "pipe"}), std::vector<std::string>{})
            << "nothing is made beside a link that leads nowhere writable";
    }
}

} // namespace
} // namespace dayscape
