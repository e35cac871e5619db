// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/WallpaperExport.h"

#include "core/MainWindowLayout.h"
#include "core/Settings.h"
#include "core/Types.h"
#include "platform/linux/IniProfile.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace dayscape;
using namespace dayscape::test;

namespace {

// Every step of the export lands in one log, so the order across model, window, profile and desktop
// can be checked at once.
struct Log {
    // Entries stay in the order they arrive and begin with what was done, such as "hide I_cal", so
    // a test can compare a whole run or just its end.
    std::vector<std::string> lines;
};

// Stands in for the window: actions are logged and not carried out. Tests steer it through ratio
// and captureWorks before they run the export.
class LoggingHost final : public WindowHost {
public:
    explicit LoggingHost(Log& log) : m_log(log) {}
    // 28800 by 16200 twips is 1920 by 1080 pixels at 15 twips to the pixel.
    TwipsRect screen() const override { return {0, 0, 28800, 16200}; }
    std::vector<TwipsRect> screens() const override { return {screen()}; }
    TwipsRect frame() const override { return {}; }
    void moveTo(int, int) override { m_log.lines.push_back("move"); }
    void processPendingEvents() override { m_log.lines.push_back("events"); }
    double pixelRatio() const override { return ratio; }
    bool captureClientArea(const std::string& path, double pixelRatio) override {
        // The attempt is logged before its outcome is returned, so a failed capture leaves its
        // line too. No bitmap is written in either case.
        m_log.lines.push_back("capture " + path + " at " + ScaleText(pixelRatio));
        return captureWorks;
    }
    void hideWindow() override { m_log.lines.push_back("hide window"); }
    // 0 stands for a run without a display, where the export has to turn to the remembered scale.
    double ratio = 0;
    void endProgram() override { m_log.lines.push_back("end"); }
    bool captureWorks = true;

private:
    Log& m_log;
};

// Logs the picture it is given and reports success. The " by " part appears only when a command
// came with it, so a plain line also proves that the command was empty.
class LoggingWallpaper final : public DesktopWallpaper {
public:
    explicit LoggingWallpaper(Log& log) : m_log(log) {}
    bool set(const std::string& path, const std::string& command) override {
        m_log.lines.push_back("wallpaper " + path + (command.empty() ? "" : " by " + command));
        return true;
    }

private:
    Log& m_log;
};

// Holds one complete set of what an export needs, all reporting to the same log. It is separate
// from the fixture so that a test can build a new one for each case. The subscription captures
// this, so a rig must stay where it was built and not be copied or moved.
struct ExportRig {
    ExportRig() {
        model.subscribe([this](ControlId id, Property property) {
            // The control is read back from the model after the change, so an entry shows the new
            // values.
            const Control& c = model.get(id);
            // Changes to other properties are left out of the log, so they cannot upset the
            // expected sequences.
            if (property == Property::Visible)
                log.lines.push_back((c.visible ? "show " : "hide ") + c.name);
            else if (property == Property::Geometry)
                log.lines.push_back("place " + c.name + " " + std::to_string(c.left) + "," + std::to_string(c.top) +
                                    " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        });
        state.SettingsDir = "/config/";
    }
    // The profile is a parameter so that tests can put one that logs, or one on real files, in
    // place of the in-memory one.
    void run(const std::string& mode, ProfileService& p) {
        state.ViewMode = mode;
        ExportWallpaper(model, state, host, p, wallpaper, dataDir);
    }
    // The model's own records, without the change log.
    void runQuietly(const std::string& mode, ProfileService& p) {
        run(mode, p);
        log.lines.clear();
    }
    // Declared before host and wallpaper, which keep references to it, so that it outlives them.
    Log log;
    ControlModel model{MainWindowLayout()};
    MainState state;
    LoggingHost host{log};
    LoggingWallpaper wallpaper{log};
    // Its folder is the same as SettingsDir, so settings written here are found by the export.
    MemoryProfile profile{"/config/"};
    TempDir temp;
    // The folder does not exist until an export creates it. The path is built from temp, which
    // therefore has to be declared earlier.
    std::string dataDir = temp.str() + "share/dayscape/";
};

// Inheriting from the rig lets the test bodies use log, model and run() directly.
struct Export : ::testing::Test, ExportRig {};

} // namespace

TEST_F(Export, RearrangesTheWindowThenCapturesThenTurnsTilingOffThenHidesItThenSetsTheWallpaper) {
    const std::string bitmap = dataDir + "Orbe.BMP";
    // The geometry changes of GB3D_Orbe arrive one property at a time.
    const std::vector<std::string> before = {"hide I_cal", "show I_logo"};
    // The frame is still 7095 twips wide in its first entry; the second adds 960 twips, or 64
    // pixels.
    const std::vector<std::string> after = {"place GB3D_Orbe 120,0 7095x2415", "place GB3D_Orbe 120,0 8055x2415",
                                            "hide GB3D_bar", "events", "capture " + bitmap + " at 1"};
    struct Case {
        std::string mode;
        std::vector<std::string> arrows; // the arrows hidden, in order
    };
    const std::vector<Case> cases = {
        {"MONTHLY", {"hide I_back", "hide I_next"}},
        {"YEARLY", {"hide I_backYear", "hide I_nextYear"}},
        {"WEEKLY", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // An export leaves arrows hidden and the frame moved, so a shared model would log fewer
        // changes from the second case on.
        ExportRig fresh;
        // The new rig has a temporary folder of its own; this points it at the fixture's, from
        // which the expected bitmap path was built.
        fresh.dataDir = dataDir;
        fresh.run(c.mode, fresh.profile);

        std::vector<std::string> expected = before;
        expected.insert(expected.end(), c.arrows.begin(), c.arrows.end());
        expected.insert(expected.end(), after.begin(), after.end());
        // The profile write sits between the capture and the wallpaper: checked through its own log.
        expected.push_back("hide window");
        expected.push_back("wallpaper " + bitmap);
        // The whole log is compared, so one extra, missing or misplaced change fails the case.
        EXPECT_EQ(fresh.log.lines, expected);
        EXPECT_EQ(fresh.profile.writes(), (std::vector<std::string>{"/config/WIN.INI|Desktop|TileWallPaper= 0",
                                                                    "/config/WIN.INI|Desktop|Wallpaper=" + bitmap}));

        // The arrows of the other views keep their state.
        for (const char* arrow : {"I_back", "I_next", "I_backYear", "I_nextYear"}) {
            // An arrow counts as hidden only if the case lists it. WEEKLY lists none, so all four
            // must still be visible.
            const bool hidden =
                std::find(c.arrows.begin(), c.arrows.end(), std::string("hide ") + arrow) != c.arrows.end();
            EXPECT_EQ(fresh.model.get(arrow).visible, !hidden) << arrow;
        }
        const Control& frame = fresh.model.get("GB3D_Orbe");
        EXPECT_EQ((std::array{frame.left, frame.top, frame.width, frame.height}), (std::array{120, 0, 8055, 2415}));
        // The logo stays where it is inside the frame and so moves with it.
        EXPECT_EQ(fresh.model.get("I_logo").left, 1200);
    }
}

// Both desktop keys must be in WIN.INI before the desktop is told about the picture.
TEST_F(Export, WritesTheDesktopKeysBeforeSettingTheWallpaper) {
    // MemoryProfile keeps its writes in a list of its own, which cannot show whether they came
    // before the wallpaper call. This profile puts them into the shared log instead and answers
    // reads with the fallback.
    class OrderedProfile final : public ProfileService {
    public:
        explicit OrderedProfile(Log& log) : m_log(log) {}
        std::string readPrivate(std::string_view, std::string_view, std::string_view fallback, int,
                                const std::string&) const override {
            return std::string(fallback);
        }
        bool writePrivate(std::string_view section, std::string_view key, std::string_view value,
                          const std::string& file) override {
            m_log.lines.push_back("write " + file + " [" + std::string(section) + "] " + std::string(key) + "=" +
                                  std::string(value));
            return true;
        }
        std::vector<std::string> keysOf(std::string_view, const std::string&) const override { return {}; }
        std::string readSystem(std::string_view, std::string_view, std::string_view fallback, int) const override {
            return std::string(fallback);
        }
        // Passing this on to writePrivate makes both ways of writing WIN.INI leave the same kind
        // of line.
        bool writeSystem(std::string_view section, std::string_view key, std::string_view value) override {
            return writePrivate(section, key, value, "/config/WIN.INI");
        }
        std::string windowsDirectory() const override { return "/config/"; }

    private:
        Log& m_log;
    } ordered(log);

    run("MONTHLY", ordered);
    // Without five entries, end() - 5 below would point before the start of the list.
    ASSERT_GE(log.lines.size(), 5u);
    const std::vector<std::string> tail(log.lines.end() - 5, log.lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"capture " + dataDir + "Orbe.BMP at 1",
                                              "write /config/WIN.INI [Desktop] TileWallPaper= 0",
                                              "write /config/WIN.INI [Desktop] Wallpaper=" + dataDir + "Orbe.BMP",
                                              "hide window", "wallpaper " + dataDir + "Orbe.BMP"}));
}

// On a screen of doubled pixels the wallpaper has the window's size on that screen; a run without a
// display draws for the screen of the last windowed run.
TEST_F(Export, DrawsAtTheScreensPixelRatio) {
    struct Case {
        double screen;          // 0: no display
        const char* remembered; // nullptr: never written
        const char* captured;
    };
    // A display's own ratio wins over the remembered one: 1 on screen with "2" stored gives 1.
    // Without a display the stored scale is used, as with "1.25". It gives way to 1 when it is
    // absent, empty, not a number, or out of range like 0.5 and 64.
    const std::vector<Case> cases{
        {2, nullptr, "2"}, {1, "2", "1"},   {1.5, "1", "1.5"}, {0, "2", "2"},   {0, "1.25", "1.25"},
        {0, nullptr, "1"}, {0, "0.5", "1"}, {0, "64", "1"},    {0, "two", "1"}, {0, "", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + " " + (c.remembered ? c.remembered : "(none)"));
        ExportRig fresh;
        fresh.host.ratio = c.screen;
        // A null entry leaves the key unwritten, which is a different case from the empty text at
        // the end of the table.
        if (c.remembered)
            fresh.profile.writePrivate(SettingsSection, "WallpaperScale", c.remembered, "/config/Orbe.INI");
        fresh.run("MONTHLY", fresh.profile);
        // Only the capture line matters here, so it is searched for wherever it stands in the log.
        EXPECT_NE(std::find(fresh.log.lines.begin(), fresh.log.lines.end(),
                            "capture " + fresh.dataDir + "Orbe.BMP at " + c.captured),
                  fresh.log.lines.end());
    }
}

// WIN.INI records the picture by its full name whatever folder was given; the user's own program,
// named in the settings, goes to the desktop setter with the picture.
TEST_F(Export, RecordsTheFullNameAndHandsOnTheUsersCommand) {
    TempDir cwd;
    // The working folder belongs to the whole process, so it is kept here and put back before the
    // checks, ahead of later tests.
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(cwd.path());
    // Relative and with a detour through "..", so the expected name comes out right only if the
    // path is made absolute and tidied.
    dataDir = "./share/../share/dayscape/";
    profile.writePrivate(SettingsSection, "WallpaperCommand", "my-setter --centre", "/config/Orbe.INI");
    run("MONTHLY", profile);
    std::filesystem::current_path(old);
    const std::string full = (cwd.path() / "share/dayscape/Orbe.BMP").lexically_normal().string();
    EXPECT_EQ(profile.value("WIN.INI", "Desktop", "Wallpaper"), full);
    // The setter receives the path as it was given; only the entry in WIN.INI is turned into the
    // full name.
    EXPECT_EQ(log.lines.back(), "wallpaper " + dataDir + "Orbe.BMP by my-setter --centre");
}

TEST_F(Export, CreatesTheDataFolderAndKeepsOneBitmapName) {
    // Without this check, finding the folder afterwards would not prove that the export made it.
    ASSERT_FALSE(std::filesystem::exists(dataDir));
    runQuietly("MONTHLY", profile);
    EXPECT_TRUE(std::filesystem::is_directory(dataDir));
    // A second export over the first must end with the same file name, not a numbered or otherwise
    // new one.
    run("MONTHLY", profile);
    EXPECT_EQ(log.lines.back(), "wallpaper " + dataDir + "Orbe.BMP");
    // The folder is given without a closing slash here, and one is put in before the name.
    EXPECT_EQ(WallpaperBitmapPath("/data"), "/data/Orbe.BMP");
}

TEST_F(Export, AFailedCaptureLeavesTheDesktopAloneAndSaysSoOnce) {
    host.captureWorks = false;
    ::testing::internal::CaptureStderr();
    run("MONTHLY", profile);
    // Captured text is fetched before the checks, which also gives stderr back to the test run.
    const std::string err = ::testing::internal::GetCapturedStderr();
    // One line break means one message, so a failure reported twice would be noticed.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("Orbe.BMP"), std::string::npos);
    // rfind with position 0 matches only at the start of the line. If the capture is the last
    // entry, the window was not hidden and no wallpaper was set after it.
    EXPECT_NE(log.lines.back().rfind("capture ", 0), std::string::npos) << "no wallpaper after a failed capture";
}

// The value keeps its leading blank in the file, as Windows wrote it; readers trim it to "0".
TEST_F(Export, TheRealProfileKeepsTheBlankBeforeTheDigit) {
    TempDir config;
    IniProfileService ini(config.str());
    // This must be the folder the profile was opened on, or the export would write to "/config/"
    // and leave the file read below missing.
    state.SettingsDir = config.str();
    run("WEEKLY", ini);
    EXPECT_NE(config.read("WIN.INI").find("TileWallPaper= 0"), std::string::npos) << config.read("WIN.INI");
    // A missing key would return the fallback "?", whose last character fails the comparison.
    EXPECT_EQ(ini.readPrivate("Desktop", "TileWallPaper", "?", 30, config.str() + "WIN.INI").back(), '0');
}
