// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Types.h"
#include "support/WindowFixture.h"
#include "ui/Handlers.h"
#include "ui/WindowPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace dayscape;
using namespace dayscape::test;

namespace {

const std::string settings = "/config/Orbe.INI";

// Every call the load handler makes on its services, in one list, to check the order of its steps.
// What the first drawing reads (the clock, the day entries) is one "draw": its inner order belongs to
// the views, not to the start-up.
// Loads every picture, and logs which caption the month label had by then.
class CaptionedPictures final : public PictureLoader {
public:
    explicit CaptionedPictures(CallLog& log) : m_log(log) {}
    bool reads(PictureFormat) const override { return true; }
    bool load(const std::string& path, int, int) override {
        m_log.add(call::Picture, path + " under " + model->get("S_Month").caption);
        return true;
    }
    const ControlModel* model = nullptr;

private:
    CallLog& m_log;
};

} // namespace

TEST(Startup, FirstStartWritesOnlyThePictureFolderAndShowsTheMonthCentred) {
    WindowFixture f;
    f.profile.writePrivate("intl", "iCountry", "33", "/config/WIN.INI");
    f.profile.log().clear();
    f.load();

    EXPECT_EQ(f.state().LanguageCode, 33);
    EXPECT_EQ(f.state().SettingsDir, "/config/");
    EXPECT_EQ(f.state().ImageDir, "/config/");
    ASSERT_EQ(f.profile.writes().size(), 1u);
    EXPECT_EQ(f.profile.writes()[0], settings + "|Pavonet Dayscape|ImageDir=/config/");

    EXPECT_EQ(f.state().ViewMode, "MONTHLY");
    EXPECT_TRUE(f.control("GB3D_cal").visible);
    EXPECT_EQ(f.control("FM_cal").caption, "Dayscape [1995]");
    EXPECT_EQ(f.state().UsingWallPaper, 0);
    EXPECT_EQ(f.state().SelectedCell, -1);
    EXPECT_EQ((Date{f.state().TodayYear, f.state().TodayMonth, f.state().TodayDay}), (Date{1995, 3, 7}));

    const TwipsRect frame = f.host.frame();
    EXPECT_EQ(frame.left, f.host.screenArea.width / 2 - frame.width / 2);
    EXPECT_EQ(frame.top, f.host.screenArea.height / 2 - frame.height / 2);
}

TEST(Startup, FrenchCaptionsReplaceTheDesignOnes) {
    WindowFixture f;
    f.setting("Country", "fr");
    f.load();
    EXPECT_EQ(f.control("GB3D_change").caption, "&Changement de Mois et d'Année");
    EXPECT_EQ(f.control("Ch3D_WallPaper").caption, "Utiliser comme &Papier Peint");
    EXPECT_EQ(f.control("RB3D_mode", 0).caption, "Hebdomadaire");
    EXPECT_EQ(f.control("RB3D_mode", 2).caption, "Annuel");
    EXPECT_EQ(f.control("GB3D_rv").caption, "Rendez Vous");
}

// F1 shows the help file of the language chosen at start, from the program's folder.
TEST(Startup, HelpAndCaptionsFollowTheLanguage) {
    struct Case {
        const char* country; // nullptr: key absent
        const char* iCountry;
        const char* lang; // the locale, nullptr: unset
        int code;
        const char* help;
        const char* monthLabel;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 1, "Orbe_GB.HLP", "Month"},
        {nullptr, nullptr, "fr_FR.UTF-8", 33, "Orbe_FR.HLP", "Mois"},
        {nullptr, "34", "fr_FR.UTF-8", 34, "Orbe_SP.HLP", "Mes"},
        {nullptr, "44", nullptr, 44, "Orbe_GB.HLP", "Month"},
        {"Fr", "34", "es_ES.UTF-8", 33, "Orbe_FR.HLP", "Mois"},
        {"FRA", "33", nullptr, 1, "Orbe_GB.HLP", "Month"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.country ? c.country : "-") + " / " + (c.iCountry ? c.iCountry : "-") + " / " +
                     (c.lang ? c.lang : "-"));
        WindowFixture f;
        if (c.lang)
            f.window.services.environment = test::FakeEnvironment({{"LANG", c.lang}});
        if (c.country)
            f.setting("Country", c.country);
        if (c.iCountry)
            f.profile.writePrivate("intl", "iCountry", c.iCountry, "/config/WIN.INI");
        f.load();
        f.send("FM_cal", EventKind::Help);
        EXPECT_EQ(f.state().LanguageCode, c.code);
        EXPECT_EQ(f.help.calls(), std::vector<std::string>{std::string("show /program/") + c.help});
        EXPECT_EQ(f.control("S_Month").caption, c.monthLabel);
    }
}

TEST(Startup, ModeSettingPicksTheFirstView) {
    struct Case {
        const char* stored;
        const char* mode;
        const char* frame;
    };
    for (const Case& c : {Case{"Weekly", "WEEKLY", "GB3D_hebdo"}, Case{"monthly", "MONTHLY", "GB3D_cal"},
                          Case{"Daily", "YEARLY", "GB3D_year"}}) {
        WindowFixture f;
        f.setting("Mode", c.stored);
        f.load();
        f.paint();
        EXPECT_EQ(f.state().ViewMode, c.mode) << c.stored;
        EXPECT_TRUE(f.control(c.frame).visible) << c.stored;
    }
}

TEST(Startup, YearlyModeIsDrawnByThePaintsNotByTheLoad) {
    WindowFixture f;
    f.setting("Mode", "YEARLY");
    f.load();
    EXPECT_TRUE(f.control("P_year").drawing.empty());
    EXPECT_FALSE(f.control("GB3D_year").visible);

    f.paint();
    const auto first = f.control("P_year").drawing;
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(f.control("GB3D_year").visible);
    f.paint(); // covering and uncovering the window
    EXPECT_EQ(f.control("P_year").drawing, first);
}

TEST(Startup, PictureFolderGetsItsSeparatorInMemoryOnly) {
    WindowFixture f;
    f.setting("ImageDir", "/home/u/Pictures");
    f.load();
    EXPECT_EQ(f.state().ImageDir, "/home/u/Pictures/");
    EXPECT_EQ(f.profile.value(settings, "Pavonet Dayscape", "ImageDir"), "/home/u/Pictures");
    EXPECT_TRUE(f.profile.writes().empty());
}

TEST(Startup, WallpaperFlagAndSavedPosition) {
    WindowFixture f;
    f.setting("UsingWallPaper", "2");
    f.setting("X", "0");
    f.setting("Y", "300");
    f.load();
    EXPECT_EQ(f.state().UsingWallPaper, -1);
    EXPECT_EQ(f.host.frame().left, f.host.screenArea.width / 2 - f.host.frame().width / 2);
    EXPECT_EQ(f.host.frame().top, 300);
}

TEST(WindowPlacement, TheWholeFrameLandsOnTheScreenItIsMostlyOn) {
    const TwipsRect primary{0, 0, 28800, 16200};
    const std::vector<TwipsRect> screens{primary, {28800, 0, 28800, 16200}}; // two side by side
    const int w = 8400, h = 6500;
    const int cx = 28800 / 2 - w / 2, cy = 16200 / 2 - h / 2;
    struct Case {
        int x, y, wantX, wantY;
    } cases[] = {
        {1935, 3000, 1935, 3000},    // on the screen: kept
        {40000, 3000, 40000, 3000},  // on the second screen
        {1935, -120, 1935, 0},       // the title bar above the screen comes down
        {1935, -5000, 1935, 0},      // the monitor above is gone
        {24000, 3000, 20400, 3000},  // saved at another scale: pulled in from the right edge
        {26000, 12000, 28800, 9700}, // mostly on the second screen: wholly on it
        {70000, 3000, cx, 3000},     // right of both screens: that monitor is gone
        {1935, 30000, 1935, cy},     // below every screen
        {70000, 30000, cx, cy},      {0, 300, cx, 300}, {-9000, 0, cx, cy}, // wholly left of the screens
    };
    for (const Case& c : cases) {
        const TwipsRect place = StartPosition(c.x, c.y, w, h, primary, screens);
        EXPECT_EQ(place.left, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(place.top, c.wantY) << c.x << "," << c.y;
    }
    // A screen smaller than the frame: centred across, the title bar at the top.
    const TwipsRect small{0, 0, 6000, 5000};
    const TwipsRect place = StartPosition(500, 900, w, h, small, {small});
    EXPECT_EQ(place.left, (6000 - w) / 2);
    EXPECT_EQ(place.top, 0);
}

// The order shows in what is written, the picture under its caption and the move; the reads only
// have to happen.
TEST(Startup, LoadHandlerReadsWhatItNeedsAndShowsItsStepsInOrder) {
    TempDir config;
    const std::string dir = config.str();
    const std::string ini = dir + "Orbe.INI";
    const std::string win = dir + "WIN.INI";
    config.write("a.bmp", "");
    config.write("pics/b.bmp", "");
    const int cx = 1920 * 15 / 2 - 8400 / 2, cy = 1080 * 15 / 2 - 6500 / 2;
    const auto setting = [&](const char* key) { return ini + "|Pavonet Dayscape|" + key; };
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::string>> stored; // settings as the user left them
        std::vector<std::string> shown;
        std::set<std::string> read;
        bool drawn; // the month's notes were read to draw it
    };
    const Case cases[] = {
        {"first start: French from WIN.INI, picture folder written, the month drawn",
         {},
         {"write: " + setting("ImageDir") + "=" + dir, "picture: " + dir + "a.bmp under Mois",
          "window: move " + std::to_string(cx) + "," + std::to_string(cy)},
         {win + "|intl|iCountry", setting("Country"), setting("ImageDir"), setting("Mode"), setting("UsingWallPaper"),
          setting("X"), setting("Y")},
         true},
        {"Spanish, own picture folder, yearly: nothing written, nothing drawn",
         {{"Country", "sp"}, {"ImageDir", dir + "pics"}, {"Mode", "yearly"}, {"X", "1935"}, {"Y", "300"}},
         {"picture: " + dir + "pics/b.bmp under Mes", "window: move 1935,300"},
         {setting("Country"), setting("ImageDir"), setting("Mode"), setting("UsingWallPaper"), setting("X"),
          setting("Y")},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServices fakes;
        MemoryProfile profile(fakes.log, dir);
        profile.writePrivate("intl", "iCountry", "33", profile.path("WIN.INI"));
        for (const auto& [key, value] : c.stored)
            profile.writePrivate(SettingsSection, key, value, "Orbe.INI");
        fakes.log.clear();
        profile.logReads = true;
        CaptionedPictures pictures(fakes.log);
        MainWindow window(Services{profile, fakes.clock, pictures, fakes.help, fakes.wallpaper, fakes.system,
                                   fakes.host, fakes.dialogs, fakes.random, "/program/", "/data/"});
        pictures.model = &window.model;

        window.handle(ControlEvent{"FM_cal", -1, EventKind::Load});
        EXPECT_EQ(fakes.log.lines({call::Write, call::Picture, call::Window}), c.shown);
        const std::vector<std::string> reads = fakes.log.of(call::Read);
        const std::set<std::string> read(reads.begin(), reads.end());
        for (const std::string& wanted : c.read)
            EXPECT_EQ(read.count(wanted), 1u) << wanted;
        EXPECT_EQ(read.count(win + "|intl|iCountry"), c.read.count(win + "|intl|iCountry"))
            << "the system's country is asked only when no language is chosen";
        const bool notesRead = std::any_of(reads.begin(), reads.end(), [](const std::string& r) {
            return r.find("|Pavonet Dayscape|") == std::string::npos && r.find("|intl|") == std::string::npos;
        });
        EXPECT_EQ(notesRead, c.drawn);
    }
}

// The picture chosen while the window is made comes from the folder the load handler takes (the one
// the settings name, else the settings' own) and is the one the load handler alone shows.
TEST(Startup, ThePictureChosenAheadIsTheOneTheLoadShows) {
    TempDir config;
    const std::string dir = config.str();
    std::set<std::string> readable;
    for (const char* name : {"a.bmp", "b.png", "c.jpg", "pics/d.bmp", "pics/e.jpg", "pics/f.png"})
        readable.insert(config.write(name, "picture"));
    const auto shown = [&](bool ahead, unsigned seed, const std::string& imageDir) {
        FakeServices fakes;
        fakes.random = SeededRandom(seed);
        // The loader keeps a log of its own: it runs on the read-ahead's thread.
        CallLog pictureLog;
        FakePictureLoader pictures(pictureLog);
        pictures.readable = readable;
        MemoryProfile profile(fakes.log, dir);
        if (!imageDir.empty())
            profile.writePrivate(SettingsSection, "ImageDir", imageDir, "Orbe.INI");
        MainWindow window(Services{profile, fakes.clock, pictures, fakes.help, fakes.wallpaper, fakes.system,
                                   fakes.host, fakes.dialogs, fakes.random, "/program/", "/data/"});
        if (ahead)
            StartBackgroundReadAhead(window);
        window.handle(ControlEvent{"FM_cal", -1, EventKind::Load});
        FinishBackgroundReadAhead(window);
        return window.model.get("I_cal").picture;
    };
    for (const std::string& imageDir : {std::string(), dir + "pics"}) {
        std::set<std::string> seen;
        for (unsigned seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(imageDir + " " + std::to_string(seed));
            const std::string picture = shown(true, seed, imageDir);
            EXPECT_EQ(picture, shown(false, seed, imageDir));
            seen.insert(picture.substr(0, picture.rfind('/') + 1));
        }
        EXPECT_EQ(seen, std::set<std::string>{"file:" + (imageDir.empty() ? dir : imageDir + "/")});
    }
}
