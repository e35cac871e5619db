// SPDX-License-Identifier: GPL-3.0-or-later
// The session's start-up on real folders, checked by the tools that read them: systemd-analyze for
// the units, desktop-file-validate for the entries, and gio, which starts an entry as a desktop does.
// The user manager is a stand-in systemctl that writes down what it was asked; where a private
// systemd --user can start, the real one is asked too.
#include "platform/session/XdgSessionStartup.h"

#include "desktop/SessionJobs.h"
#include "support/Fakes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

using namespace dayscape;
using namespace dayscape::test;
namespace fs = std::filesystem;

namespace {

QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "test_session";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return *instance;
}

void writeProgram(const fs::path& path, const std::string& body) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
}

int run(const QString& program, const QStringList& arguments, QString* output = nullptr,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return -1;
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitCode();
}

std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A home folder with a stand-in systemctl first on PATH. The program sits in a folder whose name
// holds what a shell, systemd or a desktop would read specially (systemd takes no quote in a
// program's name), and the configuration folder holds more: quotes, $(...), backquotes, a
// specifier and backslashes.
struct Home {
    TempDir dir;
    fs::path config = dir.path() / "config";
    fs::path bin = dir.path() / "bin";
    fs::path program = dir.path() / "my programs $(x) `b`;&" / "dayscape";
    fs::path ran = dir.path() / "ran.txt";
    fs::path asked = dir.path() / "systemctl.txt";
    fs::path state = dir.path() / "manager-state.txt"; // what is-system-running answers
    std::string configDir = (dir.path() / "my cal \"q\" 'a' $(touch PWNED) `id` %h \\z").string() + "/";
    QByteArray oldPath = qgetenv("PATH");
    std::string managerState = "running";

    explicit Home(const std::string& answer = "running", const std::string& delay = "") : managerState(answer) {
        app();
        fs::create_directories(config);
        // The program writes down the words it was started with, one a line.
        writeProgram(program, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + ran.string() + "'\n");
        std::ofstream(state) << managerState << "\n";
        writeProgram(bin / "systemctl", delay + "echo \"$*\" >> '" + asked.string() +
                                            "'\ncase \"$*\" in *is-system-running*) cat '" + state.string() +
                                            "';; esac\n");
        qputenv("PATH", QByteArray::fromStdString(bin.string()) + ":" + oldPath);
    }
    ~Home() { qputenv("PATH", oldPath); }
    Environment environment() const {
        return FakeEnvironment({{"XDG_CONFIG_HOME", config.string()}, {"HOME", dir.path().string()}});
    }
    JobLaunch launch() const { return {program.string(), configDir, ""}; }
    // Every file under the configuration folder, links included, as paths below it.
    std::set<std::string> tree() const {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(config)) {
            if (!entry.is_directory() || entry.is_symlink())
                files.insert(fs::relative(entry.path(), config).string());
        }
        return files;
    }
};

const std::vector<std::string> Units{"dayscape-wallpaper.service", "dayscape-wallpaper.timer",
                                     "dayscape-remind.service", "dayscape-remind.timer"};

} // namespace

TEST(SessionStartup, TheFilesPassTheToolsAndRunExactlyTheFoldersGiven) {
    Home home;
    XdgSessionStartup startup(home.environment(), QString::fromStdString((home.dir.path() / "no-sandbox").string()));
    FakeReporter reporter;
    ASSERT_TRUE(ArrangeSessionJob(startup, reporter, SessionJob::Wallpaper, true, home.launch()));
    ASSERT_TRUE(ArrangeSessionJob(startup, reporter, SessionJob::Reminder, true, home.launch()));
    EXPECT_EQ(reporter.lines, std::vector<std::string>{});
    EXPECT_EQ(home.tree(), (std::set<std::string>{
                               "autostart/dayscape-remind.desktop", "autostart/dayscape-wallpaper.desktop",
                               "systemd/user/dayscape-remind.service", "systemd/user/dayscape-remind.timer",
                               "systemd/user/dayscape-wallpaper.service", "systemd/user/dayscape-wallpaper.timer"}));
    // The manager was asked once whether it runs, then to read the units and start the timers.
    EXPECT_EQ(linesOf(home.asked),
              (std::vector<std::string>{"--user --no-ask-password is-system-running",
                                        "--user --no-ask-password daemon-reload",
                                        "--user --no-ask-password enable --now dayscape-wallpaper.timer",
                                        "--user --no-ask-password daemon-reload",
                                        "--user --no-ask-password enable --now dayscape-remind.timer"}));

    const QString units = QString::fromStdString((home.config / "systemd/user/").string());
    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    if (!analyze.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const fs::path runtime = home.dir.path() / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.string()));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(home.config.string()));
        QStringList files{QStringLiteral("--user"), QStringLiteral("verify")};
        for (const std::string& unit : Units)
            files << units + QString::fromStdString(unit);
        QString said;
        EXPECT_EQ(run(analyze, files, &said, environment), 0) << said.toStdString();
        EXPECT_TRUE(said.isEmpty()) << said.toStdString();
    }
    const QString entries = QString::fromStdString((home.config / "autostart/").string());
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validate.isEmpty()) {
        QString said;
        EXPECT_EQ(run(validate,
                      {entries + QStringLiteral("dayscape-wallpaper.desktop"),
                       entries + QStringLiteral("dayscape-remind.desktop")},
                      &said),
                  0)
            << said.toStdString();
    }
    // gio reads the entry as GLib's desktops do and starts it: the program must see exactly its words.
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (!gio.isEmpty()) {
        for (const SessionJob job : {SessionJob::Wallpaper, SessionJob::Reminder}) {
            fs::remove(home.ran);
            const QString entry = entries + QString::fromStdString(AutostartEntryOf(job).name);
            std::vector<std::string> words = JobArguments(job, home.launch());
            words.erase(words.begin());
            QString said;
            ASSERT_EQ(run(gio, {QStringLiteral("launch"), entry}, &said), 0) << said.toStdString();
            // gio does not wait for the program it starts.
            for (int i = 0; i < 200 && linesOf(home.ran).size() < words.size(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            EXPECT_EQ(linesOf(home.ran), words);
        }
        EXPECT_FALSE(fs::exists(home.dir.path() / "PWNED"));
        EXPECT_FALSE(fs::exists("PWNED"));
    }
}

// Off again, nothing Dayscape added is left, the links that enabled its timers included, while the
// user's own files and links stay. A session without a manager removes the links by hand.
TEST(SessionStartup, TurnedOffNothingDayscapeAddedIsLeft) {
    for (const std::string offState : {"running", "offline"}) {
        SCOPED_TRACE("off with the manager " + offState);
        Home home;
        const fs::path units = home.config / "systemd/user";
        home.dir.write("config/autostart/mine.desktop", "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n");
        home.dir.write("config/systemd/user/backup.timer", "[Timer]\nOnCalendar=daily\n");
        fs::create_directories(units / "timers.target.wants");
        fs::create_symlink(units / "backup.timer", units / "timers.target.wants/backup.timer");
        // A link of the same name into another folder is not Dayscape's.
        fs::create_directories(units / "default.target.wants");
        fs::create_symlink("/usr/lib/systemd/user/dayscape-wallpaper.timer",
                           units / "default.target.wants/dayscape-wallpaper.timer");
        const std::set<std::string> before = home.tree();
        const QString noSandbox = QString::fromStdString((home.dir.path() / "none").string());
        FakeReporter reporter;
        {
            XdgSessionStartup on(home.environment(), noSandbox);
            for (const SessionJob job : {SessionJob::Wallpaper, SessionJob::Reminder})
                ASSERT_TRUE(ArrangeSessionJob(on, reporter, job, true, home.launch()));
        }
        // As systemctl enable links them.
        for (const char* timer : {"dayscape-wallpaper.timer", "dayscape-remind.timer"})
            fs::create_symlink(units / timer, units / "timers.target.wants" / timer);

        std::ofstream(home.state) << offState << "\n";
        XdgSessionStartup off(home.environment(), noSandbox);
        for (const SessionJob job : {SessionJob::Wallpaper, SessionJob::Reminder})
            EXPECT_TRUE(ArrangeSessionJob(off, reporter, job, false, home.launch()));
        const std::vector<std::string> asked = linesOf(home.asked);
        const bool disabled =
            std::find(asked.begin(), asked.end(),
                      "--user --no-ask-password disable --now dayscape-remind.service dayscape-remind.timer") !=
            asked.end();
        EXPECT_EQ(disabled, offState == "running");
        if (offState == "running") {
            // The stand-in manager removes no link: those are the real manager's to remove.
            for (const char* timer : {"dayscape-wallpaper.timer", "dayscape-remind.timer"})
                fs::remove(units / "timers.target.wants" / timer);
        }
        EXPECT_EQ(home.tree(), before);
        EXPECT_EQ(reporter.lines, std::vector<std::string>{});
    }
}

TEST(SessionStartup, ASandboxOrAStuckManagerIsTakenForWhatItIs) {
    Home home;
    const std::string marker = home.dir.write("flatpak-info", "[Application]\n");
    XdgSessionStartup sandboxed(home.environment(), QString::fromStdString(marker));
    EXPECT_TRUE(sandboxed.session().sandboxed);
    XdgSessionStartup snap(FakeEnvironment({{"HOME", home.dir.path().string()}, {"SNAP", "/snap/dayscape/1"}}),
                           QString::fromStdString((home.dir.path() / "none").string()));
    EXPECT_TRUE(snap.session().sandboxed);

    Home stuck("running", "sleep 30\n");
    XdgSessionStartup startup(stuck.environment(), QString::fromStdString((stuck.dir.path() / "none").string()),
                              std::chrono::milliseconds(300));
    const StartupSession session = startup.session();
    EXPECT_FALSE(session.sandboxed);
    EXPECT_FALSE(session.userManager);
}

// Where a private user manager can start here (it needs /run/systemd/system, which
// private-user-manager.sh provides in a mount namespace of its own), the timer is seen enabled and
// waiting, the service started as the timer starts it runs the program with exactly the folder
// given, and all of it is gone once the option is off.
TEST(SessionStartup, ARealUserManagerEnablesTheTimer) {
    const QString systemd = QStringLiteral("/lib/systemd/systemd");
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    const QString systemctl = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (!QFileInfo::exists(systemd) || daemon.isEmpty() || systemctl.isEmpty() || !fs::exists("/run/systemd/system"))
        GTEST_SKIP() << "no systemd booted here to start a user manager from";
    app();
    TempDir dir;
    const fs::path runtime = dir.path() / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    const fs::path config = dir.path() / "config";
    const fs::path ran = dir.path() / "ran.txt";
    const fs::path program = dir.path() / "bin $(x) `b`;&/dayscape";
    writeProgram(program, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + ran.string() + "'\n");
    const std::string configDir = (dir.path() / "my cal \"q\" 'a' $(touch PWNED) ${HOME} `id` %h \\z").string() + "/";
    const QString bus = QStringLiteral("unix:path=") + QString::fromStdString((runtime / "bus").string());

    // The manager and systemctl find each other through these, as in a session.
    struct Restore {
        std::vector<std::pair<const char*, QByteArray>> saved;
        ~Restore() {
            for (const auto& [name, value] : saved)
                value.isNull() ? qunsetenv(name) : qputenv(name, value);
        }
    } restore;
    for (const char* name : {"XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS", "XDG_CONFIG_HOME"})
        restore.saved.emplace_back(name, qgetenv(name));
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.string()));
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.toUtf8());
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.string()));

    QProcess busDaemon;
    busDaemon.start(daemon,
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--address=") + bus});
    QProcess manager;
    manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    manager.start(systemd, {QStringLiteral("--user")});
    auto stop = [&] {
        for (QProcess* p : {&manager, &busDaemon}) {
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
            p->waitForFinished(1000);
        }
    };
    QString state;
    for (int i = 0; i < 50; ++i) {
        run(systemctl, {QStringLiteral("--user"), QStringLiteral("is-system-running")}, &state);
        state = state.trimmed();
        if (state == QLatin1String("running") || state == QLatin1String("degraded"))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (state != QLatin1String("running") && state != QLatin1String("degraded")) {
        stop();
        GTEST_SKIP() << "a private systemd --user did not start here: " << state.toStdString();
    }

    XdgSessionStartup startup(FakeEnvironment({{"XDG_CONFIG_HOME", config.string()}, {"HOME", dir.path().string()}}),
                              QString::fromStdString((dir.path() / "none").string()));
    FakeReporter reporter;
    const JobLaunch launch{program.string(), configDir, ""};
    EXPECT_TRUE(ArrangeSessionJob(startup, reporter, SessionJob::Wallpaper, true, launch));
    QString enabled, active;
    run(systemctl, {QStringLiteral("--user"), QStringLiteral("is-enabled"), QStringLiteral("dayscape-wallpaper.timer")},
        &enabled);
    run(systemctl, {QStringLiteral("--user"), QStringLiteral("is-active"), QStringLiteral("dayscape-wallpaper.timer")},
        &active);
    EXPECT_EQ(enabled.trimmed(), QStringLiteral("enabled"));
    EXPECT_EQ(active.trimmed(), QStringLiteral("active"));
    // The run the timer starts, once the desktop handed the manager its display.
    run(systemctl, {QStringLiteral("--user"), QStringLiteral("set-environment"), QStringLiteral("DISPLAY=:99")});
    QString said;
    EXPECT_EQ(run(systemctl,
                  {QStringLiteral("--user"), QStringLiteral("start"), QStringLiteral("dayscape-wallpaper.service")},
                  &said),
              0)
        << said.toStdString();
    std::vector<std::string> words = JobArguments(SessionJob::Wallpaper, launch);
    words.erase(words.begin());
    EXPECT_EQ(linesOf(ran), words);
    EXPECT_FALSE(fs::exists(dir.path() / "PWNED"));

    EXPECT_TRUE(ArrangeSessionJob(startup, reporter, SessionJob::Wallpaper, false, launch));
    EXPECT_FALSE(fs::exists(config / "systemd/user/timers.target.wants/dayscape-wallpaper.timer"));
    EXPECT_FALSE(fs::exists(config / "systemd/user/dayscape-wallpaper.timer"));
    EXPECT_TRUE(reporter.lines.empty());
    stop();
}
