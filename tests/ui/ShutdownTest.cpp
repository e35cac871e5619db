// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Types.h"
#include "platform/linux/IniProfile.h"
#include "support/WindowFixture.h"
#include "ui/Handlers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>

using namespace dayscape;
using namespace dayscape::test;

namespace {

// Checks what the program leaves behind when it ends by the quit button or another way, and when
// it only refreshes the wallpaper. Most tests set the state directly, without a load, then compare
// the recorded calls as whole lists, so an extra, missing or misplaced call fails. The quit has a
// fixed order: the picture is exported if the option is on, help is closed, the settings are
// written, and the window ends. Where order across services matters, the test reads one log common
// to them. One test uses a real settings file instead and starts the program twice on it.
struct ShutdownRig : WindowFixture {
    ShutdownRig() {
        window.services.dataDir = data.str();
        state().SettingsDir = "/config/";
        state().LanguageCode = LANG_ENGLISH;
        state().ViewMode = "MONTHLY";
    }
    // Builds a line in the form the profile records a write, such as "/config/Orbe.INI|Pavonet
    // Dayscape|Mode=WEEKLY", so that expected and recorded writes can be compared as text.
    static std::string key(const std::string& name, const std::string& value) {
        return "/config/Orbe.INI|Pavonet Dayscape|" + name + "=" + value;
    }
    std::string bitmap() const { return data.str() + "Orbe.BMP"; }
    // Members are initialised before the constructor's body runs, so the folder exists by the time
    // its path is handed to the services. Each rig gets its own, which keeps the pictures of the
    // table rows apart.
    TempDir data;
};

struct Shutdown : ::testing::Test, ShutdownRig {};

// A start of the program on the settings file of a real folder.
struct RealStart {
    // The data folder has to be set before the load event, which does the whole start. Once the
    // constructor returns, the state and the window's place can be checked.
    RealStart(ProfileService& profile, const std::string& dataDir) : window(fakes.with(profile)) {
        window.services.dataDir = dataDir;
        window.handle(ControlEvent{"FM_cal", -1, EventKind::Load});
    }
    // Must stay declared before the window: members are initialised in this order, and the window
    // is built from the services the fakes hand out. They are also destroyed in reverse, so the
    // fakes outlive the window.
    FakeServices fakes;
    MainWindow window;
};

} // namespace

TEST_F(Shutdown, QuitWithTheOptionOffWritesTheFourKeysAndEnds) {
    struct Case {
        const char* mode;
        int left, top;
        std::vector<std::string> writes;
    };
    // The position is saved as it stands, so a top edge of -120, above the screen, is written as
    // "-120". Bringing such a window back into view is left to the next start.
    const std::vector<Case> cases = {
        {"WEEKLY", 1935, -120, {key("UsingWallPaper", "0"), key("Mode", "WEEKLY"), key("X", "1935"), key("Y", "-120")}},
        {"YEARLY", 0, 0, {key("UsingWallPaper", "0"), key("Mode", "YEARLY"), key("X", "0"), key("Y", "0")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ShutdownRig fresh;
        fresh.state().ViewMode = c.mode;
        fresh.host.frameArea.left = c.left;
        fresh.host.frameArea.top = c.top;
        fresh.click("B_quit");

        // The whole list is compared, so this also shows that an unchanged reminder and pixel
        // ratio add no key of their own.
        EXPECT_EQ(fresh.profile.writes(), c.writes);
        EXPECT_EQ(fresh.help.calls(), std::vector<std::string>{"quit /program/Orbe_GB.HLP"});
        // No picture, no desktop change: the end is the only thing the window is asked for.
        EXPECT_EQ(fresh.host.calls(), std::vector<std::string>{"end"});
        EXPECT_TRUE(fresh.wallpaper.paths().empty());
        EXPECT_FALSE(fresh.profile.has("WIN.INI", "Desktop", "TileWallPaper"));
    }
}

// Several keys fail to be written, but the list of messages has a single entry: the user is told
// once, in the chosen language, with the file and the reason. The window still ends, so a full
// disk cannot keep the program open.
TEST_F(Shutdown, AQuitWhoseSettingsCannotBeWrittenSaysSoThenEnds) {
    profile.failWrites = true;
    state().LanguageCode = LANG_SPANISH;
    click("B_quit");
    EXPECT_EQ(dialogs.told(), std::vector<std::string>{"Dayscape: La configuración no se ha guardado.\n\n"
                                                       "/config/Orbe.INI: No space left on device"});
    EXPECT_EQ(host.calls(), std::vector<std::string>{"end"});
}

TEST_F(Shutdown, QuitWithTheOptionOnExportsFirstThenWritesThenEnds) {
    state().UsingWallPaper = -1;
    host.frameArea.left = 300;
    host.frameArea.top = 450;
    click("B_quit");

    // The window leaves the screen before the desktop's tools run.
    EXPECT_EQ(host.calls(), (std::vector<std::string>{"events", "capture " + bitmap(), "hide window", "end"}));
    EXPECT_EQ(wallpaper.paths(), std::vector<std::string>{bitmap()});
    // The desktop's two lines belong to the export and so come before the program's own keys. The
    // value of TileWallPaper is expected with its leading blank.
    EXPECT_EQ(profile.writes(),
              (std::vector<std::string>{"/config/WIN.INI|Desktop|TileWallPaper= 0",
                                        "/config/WIN.INI|Desktop|Wallpaper=" + bitmap(), key("UsingWallPaper", "-1"),
                                        key("Mode", "MONTHLY"), key("X", "300"), key("Y", "450")}));
    EXPECT_EQ(help.calls(), std::vector<std::string>{"quit /program/Orbe_GB.HLP"});
    // The window stays rearranged until it ends.
    EXPECT_FALSE(control("GB3D_bar").visible);
}

// A windowed run remembers its screen's pixel ratio for the wallpapers made later without a display,
// and writes it only when it changed (1 is what an absent key means); a run on no display leaves it
// alone.
TEST_F(Shutdown, QuitRemembersTheScreensPixelRatio) {
    struct Case {
        double screen;
        const char* before; // nullptr: never written
        std::optional<std::string> written;
    };
    // Ratios are compared as numbers and not as text: a stored "1.0" equals a screen ratio of 1
    // and is left as it is. A ratio of 0 stands for no display and never replaces a stored 2.
    // Written values have no needless decimals: 2 gives "2", 1.25 gives "1.25".
    const std::vector<Case> cases{
        {2, nullptr, "2"},        {1.25, "2", "1.25"},    {1, nullptr, std::nullopt}, {2, "2", std::nullopt},
        {1, "1.0", std::nullopt}, {0, "2", std::nullopt}, {0, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + " " + (c.before ? c.before : "(none)"));
        ShutdownRig fresh;
        fresh.host.ratio = c.screen;
        if (c.before)
            fresh.profile.writePrivate("Pavonet Dayscape", "WallpaperScale", c.before, "/config/Orbe.INI");
        // Preparing the row has just written the very key searched for below, so without this the
        // search would find that line and take it for one made by the quit.
        fresh.profile.log().clear();
        fresh.click("B_quit");
        const std::vector<std::string> writes = fresh.profile.writes();
        const auto written = std::find_if(writes.begin(), writes.end(),
                                          [](const std::string& w) { return w.find("WallpaperScale") != w.npos; });
        if (c.written) {
            // Stops the test here if the key was not written, since the next line reads through
            // the iterator and must not do so at the end of the list.
            ASSERT_NE(written, writes.end());
            EXPECT_EQ(*written, key("WallpaperScale", *c.written));
        } else
            EXPECT_EQ(written, writes.end());
    }
}

TEST_F(Shutdown, TheHelpViewerClosesAfterTheExportAndBeforeTheWrites) {
    for (int flag : {0, -1}) {
        SCOPED_TRACE(flag);
        ShutdownRig rig;
        rig.state().UsingWallPaper = flag;
        rig.click("B_quit");

        // One log holds the calls of all the services in the order they came, and this keeps three
        // kinds of them. The separate lists of each fake could not show whether help closed before
        // or after a write.
        const std::vector<std::string> seen = rig.log.lines({call::Write, call::Help, call::Window});
        const auto quit = std::find(seen.begin(), seen.end(), "help: quit /program/Orbe_GB.HLP");
        // Everything below splits the list at this entry. Without it, quit + 1 would step past the
        // end, so the test must stop and not merely note a failure.
        ASSERT_NE(quit, seen.end());
        const std::vector<std::string> exported{"window: events", "window: capture " + rig.bitmap(),
                                                "window: hide window"};
        std::vector<std::string> before;
        // Only the window's lines are taken from the part before help closes. With the option on,
        // the desktop's writes stand there too and are let through; the loop below rules out just
        // the program's own keys.
        std::copy_if(seen.begin(), quit, std::back_inserter(before),
                     [](const std::string& line) { return line.rfind("window: ", 0) == 0; });
        EXPECT_EQ(before, flag == -1 ? exported : std::vector<std::string>{}) << "nor yet the end";
        for (auto line = seen.begin(); line != quit; ++line)
            EXPECT_EQ(line->find("Pavonet Dayscape"), std::string::npos) << *line;
        const std::vector<std::string> after(quit + 1, seen.end());
        const auto write = [](const std::string& name, const char* value) { return "write: " + key(name, value); };
        // Nothing may stand between the four keys and the end, and the end must be last: a window
        // that ended earlier could leave the settings unsaved.
        EXPECT_EQ(after,
                  (std::vector<std::string>{write("UsingWallPaper", flag == -1 ? "-1" : "0"), write("Mode", "MONTHLY"),
                                            write("X", "0"), write("Y", "0"), "window: end"}));
    }
}

// On a real settings file: the quit writes what the next start reads back, in the forms the file
// keeps; any other way of closing leaves the file as it was.
TEST(ShutdownAndNextStart, TheSettingsFileCarriesTheRunOver) {
    struct Case {
        const char* what;
        std::optional<std::string> before; // Orbe.INI at the first start, nothing for no file
        const char* modeChosen;            // set during the run, as the options panel does; nullptr: none
        int left, top;                     // where the user left the window
        bool quit;                         // the quit button, else closed from the system menu
        std::string after;                 // Orbe.INI after the run ("$" stands for the folder)
        const char* nextMode;
        int nextFlag;
        int nextLeft, nextTop; // -1: centred on that axis
    };
    // Written the way a user might have left it, with a comment line, a flag of 2, a mode in small
    // letters and Windows line ends. The comment, the order of the keys and the line ends must
    // survive a save; only the values are brought into the program's own form.
    const std::string windowsFile = "; kept\r\n[Pavonet Dayscape]\r\nUsingWallPaper=2\r\nMode=weekly\r\n"
                                    "ImageDir=$pics\r\nX=0\r\nY=300\r\n";
    // A saved 0 means no position for that axis. The first row leaves the window at 0, 450, and
    // the next start centres it sideways but keeps 450 from the top. The last row gives the same
    // for X=0 and Y=300, read from a file the run did not touch.
    const Case cases[] = {
        {"first start, weekly chosen, window moved to the left edge", std::nullopt, "WEEKLY", 0, 450, true,
         "[Pavonet Dayscape]\r\nImageDir=$\r\nUsingWallPaper=0\r\nMode=WEEKLY\r\nX=0\r\nY=450\r\n", "WEEKLY", 0, -1,
         450},
        {"a flag of 2 is on and saved as -1; a centred window saves where it stands, and the next start "
         "brings its title bar down onto the screen",
         windowsFile, nullptr, 1935, -120, true,
         "; kept\r\n[Pavonet Dayscape]\r\nUsingWallPaper=-1\r\nMode=WEEKLY\r\nImageDir=$pics\r\nX=1935\r\n"
         "Y=-120\r\n",
         "WEEKLY", -1, 1935, 0},
        {"closed from the system menu after choosing the yearly view: nothing saved", windowsFile, "YEARLY", 1935, -120,
         false, windowsFile, "WEEKLY", -1, -1, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir config;
        TempDir data;
        // Puts the real folder in place of each "$", so "ImageDir=$pics" becomes the folder's path
        // followed by "pics". The search begins again from the front after each replacement, so
        // the path itself must not contain a "$", or the loop would not end.
        auto inFolder = [&](std::string text) {
            for (std::size_t at; (at = text.find('$')) != std::string::npos;)
                text.replace(at, 1, config.str());
            return text;
        };
        // Without a text no file is made at all, which is different from an empty one: the first
        // row checks that the run creates it.
        if (c.before)
            config.write("Orbe.INI", inFolder(*c.before));
        IniProfileService profile(config.str());
        {
            // The block ends the first run, window and fakes included, before the file is read and
            // the second start begins. What the next window knows can then come only from the
            // settings.
            RealStart run(profile, data.str());
            if (c.modeChosen)
                run.window.state.ViewMode = c.modeChosen;
            run.fakes.host.frameArea.left = c.left;
            run.fakes.host.frameArea.top = c.top;
            // Control and event change together: a click on the quit button, or an unload of the
            // form itself, which is what closing from the system menu sends.
            run.window.handle(
                ControlEvent{c.quit ? "B_quit" : "FM_cal", -1, c.quit ? EventKind::Click : EventKind::Unload});
        }
        EXPECT_EQ(config.read("Orbe.INI"), inFolder(c.after));

        RealStart next(profile, data.str());
        const TwipsRect frame = next.fakes.host.frame();
        const TwipsRect screen = next.fakes.host.screen();
        EXPECT_EQ(next.window.state.ViewMode, c.nextMode);
        EXPECT_EQ(next.window.state.UsingWallPaper, c.nextFlag);
        // Here -1 is a mark and not a position. Centred means half the screen less half the
        // window: on a screen 12000 wide, a window of 9000 would stand at 6000 - 4500 = 1500.
        EXPECT_EQ(frame.left, c.nextLeft == -1 ? screen.width / 2 - frame.width / 2 : c.nextLeft);
        EXPECT_EQ(frame.top, c.nextTop == -1 ? screen.height / 2 - frame.height / 2 : c.nextTop);
    }
}

// The wallpaper option is on here, so the missing picture and writes are due to the way of closing
// and not to the option. Help is still closed, using the file of the current language.
TEST_F(Shutdown, ClosingTheWindowOtherwiseOnlyClosesHelp) {
    state().UsingWallPaper = -1;
    state().LanguageCode = LANG_FRENCH;
    send("FM_cal", EventKind::Unload);
    EXPECT_EQ(help.calls(), std::vector<std::string>{"quit /program/Orbe_FR.HLP"});
    EXPECT_TRUE(profile.writes().empty());
    EXPECT_TRUE(host.calls().empty());
    EXPECT_TRUE(wallpaper.paths().empty());
}

// The command-line refresh makes the same picture and desktop setting as the quit, and nothing else.
TEST_F(Shutdown, RefreshExportsWithoutTheQuitsKeysOrEnd) {
    // The option is tried both off and on with the same expectations, because a refresh is itself
    // the request for a picture and does not ask the flag. Only the quit depends on it.
    for (int flag : {0, -1}) {
        SCOPED_TRACE(flag);
        ShutdownRig fresh;
        fresh.state().UsingWallPaper = flag;
        RefreshWallpaper(fresh.window);
        EXPECT_EQ(fresh.host.calls(), (std::vector<std::string>{"events", "capture " + fresh.bitmap(), "hide window"}));
        EXPECT_EQ(fresh.wallpaper.paths(), std::vector<std::string>{fresh.bitmap()});
        EXPECT_EQ(fresh.profile.writes(),
                  (std::vector<std::string>{"/config/WIN.INI|Desktop|TileWallPaper= 0",
                                            "/config/WIN.INI|Desktop|Wallpaper=" + fresh.bitmap()}));
        EXPECT_TRUE(fresh.help.calls().empty());
        EXPECT_FALSE(fresh.host.ended);
    }
}

// A refresh run alone tells its caller that the desktop refused the picture; the quit of the window
// ends as always, its keys written and no message box shown.
TEST_F(Shutdown, ADesktopThatRefusesThePictureFailsTheRefreshOnly) {
    // The row with an accepted picture shows that the result of the refresh follows the desktop's
    // answer and is not a constant. A refusal is reported through that result alone, without a
    // message box, as there may be nobody at the screen to close one.
    for (bool accepted : {true, false}) {
        SCOPED_TRACE(accepted);
        ShutdownRig refresh;
        refresh.wallpaper.result = accepted;
        EXPECT_EQ(RefreshWallpaper(refresh.window), accepted);
        EXPECT_TRUE(refresh.dialogs.told().empty());

        // Needs a rig of its own, since the refresh has already hidden the window and recorded its
        // calls in the other one.
        ShutdownRig quit;
        quit.wallpaper.result = accepted;
        quit.state().UsingWallPaper = -1;
        quit.click("B_quit");
        EXPECT_TRUE(quit.dialogs.told().empty());
        EXPECT_TRUE(quit.profile.has("Orbe.INI", "Pavonet Dayscape", "UsingWallPaper"));
        EXPECT_TRUE(quit.host.ended);
    }
}

// The quit leaves the session starting exactly what the options ask for, whatever it started before.
TEST_F(Shutdown, TheQuitLeavesTheSessionStartingWhatTheOptionsAsk) {
    // Each job consists of three files, but only its timer is enabled, so the files and the
    // enabled units are checked separately below.
    const std::vector<std::string> wallpaperFiles{"dayscape-wallpaper.desktop", "dayscape-wallpaper.service",
                                                  "dayscape-wallpaper.timer"};
    const std::vector<std::string> reminderFiles{"dayscape-remind.desktop", "dayscape-remind.service",
                                                 "dayscape-remind.timer"};
    struct Case {
        int wallpaper, remind;
        std::set<std::string> timers;
    };
    const std::vector<Case> cases{
        {0, 0, {}},
        {-1, 0, {"dayscape-wallpaper.timer"}},
        {0, -1, {"dayscape-remind.timer"}},
        {-1, -1, {"dayscape-wallpaper.timer", "dayscape-remind.timer"}},
    };
    // Pairs every combination of the two options with every other and with itself, sixteen in all.
    // Going from wallpaper only to reminder only, for example, has to remove three files, add
    // three others and swap the enabled timer.
    for (const Case& before : cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(before.wallpaper) + std::to_string(before.remind) + " then " +
                         std::to_string(c.wallpaper) + std::to_string(c.remind));
            ShutdownRig first;
            first.state().UsingWallPaper = before.wallpaper;
            first.state().Remind = before.remind;
            first.click("B_quit");

            // Plays the next run in the same session: it inherits the files and enabled timers
            // that the first quit left, but none of its other state.
            ShutdownRig rig;
            rig.startup.files = first.startup.files;
            rig.startup.enabled = first.startup.enabled;
            rig.state().UsingWallPaper = c.wallpaper;
            rig.state().Remind = c.remind;
            rig.click("B_quit");
            std::set<std::string> expected;
            if (c.wallpaper)
                expected.insert(wallpaperFiles.begin(), wallpaperFiles.end());
            if (c.remind)
                expected.insert(reminderFiles.begin(), reminderFiles.end());
            // Only the names are compared. What the files say is not checked here.
            std::set<std::string> names;
            for (const auto& [name, text] : rig.startup.files)
                names.insert(name);
            EXPECT_EQ(names, expected);
            EXPECT_EQ(rig.startup.enabled, c.timers);
            EXPECT_TRUE(rig.host.ended);
        }
    }
}

// Both jobs are asked for, yet one line is reported, not one for each. It goes to the reporter and
// not to a message box, and no half-installed files remain.
TEST_F(Shutdown, ASessionThatCannotStartTheJobsSaysSoOnceAndTheQuitGoesOn) {
    startup.offered = {true, false};
    state().UsingWallPaper = -1;
    state().Remind = -1;
    click("B_quit");
    EXPECT_EQ(reporter.lines.size(), 1u);
    EXPECT_TRUE(startup.files.empty());
    EXPECT_TRUE(dialogs.told().empty());
    EXPECT_TRUE(host.ended);
    // The option is saved as on even though its job could not be set up. The key is the last one
    // written, so this also shows that the writes before it were not cut short.
    EXPECT_EQ(profile.writes().back(), key("Remind", "-1"));
}

// Only a reminder turned on or off is written, so a file that never had the key stays without it.
TEST_F(Shutdown, TheReminderIsWrittenOnlyWhenItChanged) {
    struct Case {
        const char* before; // nullptr: never written
        int remind;
        std::optional<std::string> written;
    };
    // The stored text is read as on or off before it is compared. "1" counts as on, so turning the
    // reminder off writes "0"; "junk" counts as off already, so it is left in the file untouched.
    const std::vector<Case> cases{
        {nullptr, 0, std::nullopt}, {nullptr, -1, "-1"}, {"-1", -1, std::nullopt}, {"1", 0, "0"},
        {"junk", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before ? c.before : "(none)") + " " + std::to_string(c.remind));
        ShutdownRig fresh;
        if (c.before)
            fresh.profile.writePrivate("Pavonet Dayscape", "Remind", c.before, "/config/Orbe.INI");
        fresh.profile.log().clear();
        fresh.state().Remind = c.remind;
        fresh.click("B_quit");
        const std::vector<std::string> writes = fresh.profile.writes();
        // The bar before the name ties the match to a whole key, so a longer key that merely ends
        // in the same word would not be taken for it.
        const bool wrote = std::any_of(writes.begin(), writes.end(),
                                       [](const std::string& w) { return w.find("|Remind=") != w.npos; });
        EXPECT_EQ(wrote, c.written.has_value());
        if (c.written) {
            // The reminder comes after the four keys that each quit writes, so it is looked for at
            // the end of the list.
            EXPECT_EQ(writes.back(), key("Remind", *c.written));
        }
    }
}
