// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/SessionJobs.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

using namespace dayscape;
using namespace dayscape::test;

namespace {

constexpr const char* Program = "/usr/bin/dayscape";
const JobLaunch Default{Program, "", ""};

const std::string Entry = "dayscape-wallpaper.desktop";
const std::string Service = "dayscape-wallpaper.service";
const std::string Timer = "dayscape-wallpaper.timer";

struct Session {
    CallLog log;
    FakeSessionStartup startup{log};
    FakeReporter reporter;
    Session() { startup.programs = {Program}; }
    bool arrange(bool wanted, const JobLaunch& launch = Default, SessionJob job = SessionJob::Wallpaper) {
        return ArrangeSessionJob(startup, reporter, job, wanted, launch);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [name, text] : startup.files)
            out.push_back(name);
        return out;
    }
    std::vector<std::string> calls() {
        std::vector<std::string> out = startup.calls();
        log.clear();
        return out;
    }
};

std::string execOf(const std::string& text, const std::string& key) {
    const std::size_t at = text.find("\n" + key + "=");
    EXPECT_NE(at, std::string::npos) << text;
    const std::size_t start = at + key.size() + 2;
    return text.substr(start, text.find('\n', start) - start);
}

} // namespace

// Each folder as the two formats must carry it: systemd reads "%" as a specifier and "$" as a
// variable, a desktop reads "%" as a field code and runs the rest through shell-like quoting after
// its own string escapes. Every line must also read back as exactly the words written.
TEST(SessionJobs, CommandLinesCarryEveryFolderExactly) {
    struct Case {
        std::string folder;
        std::string systemd;
        std::string desktop;
    };
    const std::vector<Case> cases{
        {"/home/ann/.config/dayscape/", "/home/ann/.config/dayscape/", "/home/ann/.config/dayscape/"},
        {"/home/ann/My Calendar/", R"("/home/ann/My Calendar/")", R"("/home/ann/My Calendar/")"},
        {R"(/tmp/it's "here"/)", R"("/tmp/it's \"here\"/")", R"("/tmp/it's \\"here\\"/")"},
        {"/tmp/$(touch pwned)/", R"("/tmp/$$(touch pwned)/")", R"("/tmp/\\$(touch pwned)/")"},
        {"/tmp/${HOME};`id`/", R"("/tmp/$${HOME};`id`/")", R"("/tmp/\\${HOME};\\`id\\`/")"},
        {"/tmp/100%h %f/", R"("/tmp/100%%h %%f/")", R"("/tmp/100%%h %%f/")"},
        {R"(/tmp/back\slash\/)", R"("/tmp/back\\slash\\/")", R"("/tmp/back\\\\slash\\\\/")"},
        {"/tmp/été ~*?#<>|&/", "\"/tmp/été ~*?#<>|&/\"", "\"/tmp/été ~*?#<>|&/\""},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> words{"/opt/day scape/dayscape", "--wallpaper", "--config-dir", c.folder};
        const std::optional<std::string> unit = SystemdCommandLine(words);
        const std::optional<std::string> entry = DesktopCommandLine(words);
        ASSERT_TRUE(unit && entry) << c.folder;
        EXPECT_EQ(*unit, "\"/opt/day scape/dayscape\" --wallpaper --config-dir " + c.systemd) << c.folder;
        EXPECT_EQ(*entry, "\"/opt/day scape/dayscape\" --wallpaper --config-dir " + c.desktop) << c.folder;
        EXPECT_EQ(SystemdWords(*unit), words) << *unit;
        EXPECT_EQ(DesktopWords(*entry), words) << *entry;
    }
}

TEST(SessionJobs, WordsNoLineCanCarryAreRefused) {
    for (const std::string folder : {"/tmp/two\nlines/", "/tmp/tab\there/", "/tmp/\x1b[31m/", "/tmp/del\x7f/"}) {
        const std::vector<std::string> words{Program, "--config-dir", folder};
        EXPECT_FALSE(SystemdCommandLine(words)) << folder;
        EXPECT_FALSE(DesktopCommandLine(words)) << folder;
    }
    // systemd and the desktops look a bare name up on their own PATH, which may not be this one's.
    EXPECT_FALSE(SystemdCommandLine({"dayscape", "--wallpaper"}));
    EXPECT_FALSE(DesktopCommandLine({"dayscape", "--wallpaper"}));
    // systemd takes no quote or backslash in a program's name and replaces no variable there; a
    // desktop looks the program up before it reads "%%".
    for (const char* program : {"/opt/it's/dayscape", "/opt/\\\"x\\\"/dayscape", "/opt/a\\b/dayscape"})
        EXPECT_FALSE(SystemdCommandLine({program})) << program;
    EXPECT_EQ(SystemdCommandLine({"/opt/$x %y/dayscape", "$x"}), "\"/opt/$x %%y/dayscape\" \"$$x\"");
    EXPECT_EQ(SystemdWords("\"/opt/$x %%y/dayscape\" \"$$x\""),
              (std::vector<std::string>{"/opt/$x %y/dayscape", "$x"}));
    EXPECT_FALSE(DesktopCommandLine({"/opt/100%/dayscape"}));

    Session s;
    EXPECT_FALSE(s.arrange(true, {Program, "/tmp/two\nlines/", ""}));
    EXPECT_TRUE(s.names().empty());
    ASSERT_EQ(s.reporter.lines.size(), 1u);
}

TEST(SessionJobs, LinesOfOtherHandsDoNotReadAsOurs) {
    for (const char* line : {"%h/.local/bin/dayscape --wallpaper", "/bin/sh -c \"x\"  y", "\"/unclosed", "/a \"b\"c",
                             "", "/a ", "/a \"\\q\""})
        EXPECT_FALSE(SystemdWords(line)) << line;
    EXPECT_EQ(DesktopWords("dayscape --remind"), (std::vector<std::string>{"dayscape", "--remind"}));
    EXPECT_FALSE(DesktopWords("/a \\n"));
}

TEST(SessionJobs, TheFilesRunTheJobWithTheFoldersGiven) {
    const JobLaunch launch{"/opt/dayscape", "/home/ann/cal $x/", "/srv/pics/"};
    const std::string unit = *ServiceText(SessionJob::Wallpaper, launch);
    EXPECT_EQ(SystemdWords(execOf(unit, "ExecStart")),
              (std::vector<std::string>{"/opt/dayscape", "--wallpaper", "--config-dir", "/home/ann/cal $x/",
                                        "--data-dir", "/srv/pics/"}));
    const std::string entry = *AutostartEntryText(SessionJob::Reminder, launch);
    // The reminder has no use for the data folder.
    EXPECT_EQ(DesktopWords(execOf(entry, "Exec")),
              (std::vector<std::string>{"/opt/dayscape", "--remind", "--config-dir", "/home/ann/cal $x/"}));
    EXPECT_EQ(execOf(entry, "TryExec"), "/opt/dayscape");
    EXPECT_NE(TimerText(SessionJob::Wallpaper).find("\nPersistent=true\n"), std::string::npos);
}

// Turned on and off again and again, the session holds one entry, one service and one timer, written
// once, and nothing once it is off.
TEST(SessionJobs, OnAndOffManyTimesLeaveOneOfEachOrNone) {
    Session s;
    s.startup.files["other.desktop"] = "[Desktop Entry]\nExec=other\n";
    s.startup.files["backup.timer"] = "[Timer]\nOnCalendar=daily\n";
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(s.arrange(true));
        EXPECT_TRUE(s.arrange(true));
        EXPECT_EQ(s.names(), (std::vector<std::string>{"backup.timer", Entry, Service, Timer, "other.desktop"}));
        EXPECT_EQ(s.startup.enabled, std::set<std::string>{Timer});
        const std::vector<std::string> on{"write " + Entry, "write " + Service, "write " + Timer,
                                          "reload",         "enable " + Timer,  "enable " + Timer};
        EXPECT_EQ(s.calls(), on);

        EXPECT_TRUE(s.arrange(false));
        EXPECT_TRUE(s.arrange(false));
        EXPECT_EQ(s.names(), (std::vector<std::string>{"backup.timer", "other.desktop"}));
        EXPECT_TRUE(s.startup.enabled.empty());
        const std::vector<std::string> off{"disable " + Service + " " + Timer, "remove " + Entry, "remove " + Service,
                                           "remove " + Timer, "reload"};
        EXPECT_EQ(s.calls(), off);
    }
    EXPECT_EQ(s.startup.files["other.desktop"], "[Desktop Entry]\nExec=other\n");
    EXPECT_TRUE(s.reporter.lines.empty());
}

// Most quits have both options off and nothing of Dayscape's in the session: they read three files
// and ask the user manager nothing.
TEST(SessionJobs, AJobOffWithNothingLeftAsksTheSessionNothing) {
    Session s;
    s.startup.files[Timer] = "[Timer]\nOnCalendar=hourly\n";
    EXPECT_TRUE(s.arrange(false));
    EXPECT_TRUE(s.arrange(false, Default, SessionJob::Reminder));
    EXPECT_EQ(s.startup.sessionAsked, 0);
    EXPECT_TRUE(s.calls().empty());
}

// A file of the same name that Dayscape did not write stays as it is, on and off, and is told once.
TEST(SessionJobs, AUsersOwnFileOfTheNameIsNeverTouched) {
    Session s;
    const std::string own = "[Timer]\nOnCalendar=hourly\n";
    s.startup.files[Timer] = own;
    s.arrange(true);
    s.arrange(true);
    s.arrange(false);
    EXPECT_EQ(s.startup.files[Timer], own);
    for (const std::string& call : s.startup.calls())
        EXPECT_EQ(call.find(Timer), std::string::npos) << call;
    ASSERT_EQ(s.reporter.lines.size(), 1u);
    EXPECT_NE(s.reporter.lines[0].find(Timer), std::string::npos);
}

// What an earlier Dayscape or an earlier program left is brought up to date when the option is on;
// when it is off, only this configuration's files and those of a program that is gone are removed.
TEST(SessionJobs, EarlierFilesAreReplacedAndOnlyThisConfigurationsRemoved) {
    const JobLaunch elsewhere{Program, "/home/ann/work calendar/", ""};
    const std::string current = *AutostartEntryText(SessionJob::Wallpaper, Default);
    struct Case {
        const char* what;
        std::string name;
        std::string before;
        bool wanted;
        std::optional<std::string> after; // nothing: removed
    };
    const std::string gone = *AutostartEntryText(SessionJob::Wallpaper, {"/old/prefix/dayscape", "", ""});
    const std::string other = *AutostartEntryText(SessionJob::Wallpaper, elsewhere);
    const std::string otherGone = *AutostartEntryText(SessionJob::Wallpaper, {"/old/dayscape", "/elsewhere/", ""});
    const std::string shippedReminder = "[Desktop Entry]\nType=Application\nName=Dayscape reminder\n"
                                        "Exec=dayscape --remind\nX-GNOME-Autostart-Delay=10\n";
    const std::string recipeTimer = "[Unit]\nDescription=Refresh the Dayscape wallpaper daily\n\n[Timer]\n"
                                    "OnCalendar=daily\nOnStartupSec=1min\nPersistent=true\n";
    const std::vector<Case> cases{
        {"a program that is gone, on", Entry, gone, true, current},
        {"another configuration's, on", Entry, other, true, current},
        {"a program that is gone, off", Entry, gone, false, std::nullopt},
        {"another configuration's, off", Entry, other, false, other},
        {"another configuration's with its program gone, off", Entry, otherGone, false, std::nullopt},
        {"the reminder entry once copied by hand, on", "dayscape-remind.desktop", shippedReminder, true,
         *AutostartEntryText(SessionJob::Reminder, Default)},
        {"the reminder entry once copied by hand, off", "dayscape-remind.desktop", shippedReminder, false,
         std::nullopt},
        {"the timer once written from the README, on", Timer, recipeTimer, true, TimerText(SessionJob::Wallpaper)},
    };
    for (const Case& c : cases) {
        Session s;
        s.startup.files[c.name] = c.before;
        const SessionJob job = c.name == "dayscape-remind.desktop" ? SessionJob::Reminder : SessionJob::Wallpaper;
        s.arrange(c.wanted, Default, job);
        const auto found = s.startup.files.find(c.name);
        if (c.after) {
            ASSERT_NE(found, s.startup.files.end()) << c.what;
            EXPECT_EQ(found->second, *c.after) << c.what;
        } else {
            EXPECT_EQ(found, s.startup.files.end()) << c.what;
        }
        EXPECT_TRUE(s.reporter.lines.empty()) << c.what;
    }
}

// Without a user manager the login entry does the work and the open window the midnight; units a
// session with one left behind are kept pointing at this program for its return.
TEST(SessionJobs, WithoutAUserManagerOnlyTheEntryIsAdded) {
    Session s;
    s.startup.offered.userManager = false;
    EXPECT_TRUE(s.arrange(true));
    EXPECT_EQ(s.names(), std::vector<std::string>{Entry});
    EXPECT_EQ(s.calls(), std::vector<std::string>{"write " + Entry});
    EXPECT_TRUE(WindowRunsJobAtMidnight(s.startup.offered));

    s.startup.files[Service] = *ServiceText(SessionJob::Wallpaper, {"/old/dayscape", "", ""});
    s.startup.files[Timer] = TimerText(SessionJob::Wallpaper);
    EXPECT_TRUE(s.arrange(true));
    EXPECT_EQ(s.calls(), std::vector<std::string>{"write " + Service});
    EXPECT_EQ(s.startup.files[Service], *ServiceText(SessionJob::Wallpaper, Default));

    // Off, their links go as well: the implementation removes them without a manager.
    EXPECT_TRUE(s.arrange(false));
    EXPECT_TRUE(s.names().empty());
    EXPECT_EQ(s.calls()[0], "disable " + Service + " " + Timer);
    EXPECT_FALSE(WindowRunsJobAtMidnight({false, true}));
}

// A sandbox or a read-only home is told once and never stops the caller.
TEST(SessionJobs, WhatCannotBeWrittenIsToldOnce) {
    Session sandboxed;
    sandboxed.startup.offered = {true, false};
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(sandboxed.arrange(true));
    EXPECT_TRUE(sandboxed.arrange(false)); // nothing there to remove
    EXPECT_TRUE(sandboxed.calls().empty());
    EXPECT_EQ(sandboxed.reporter.lines.size(), 1u);

    Session readOnly;
    readOnly.startup.readOnly = true;
    EXPECT_FALSE(readOnly.arrange(true));
    EXPECT_FALSE(readOnly.arrange(true));
    EXPECT_EQ(readOnly.reporter.lines.size(), 3u); // one line a file
    // Nothing to enable when its files are not there.
    for (const std::string& call : readOnly.startup.calls())
        EXPECT_EQ(call.rfind("enable", 0), std::string::npos) << call;
}
