#include "support/WindowFixture.h"
#include "ui/WindowPlacement.h"

#include <gtest/gtest.h>

using namespace dayscape;
using namespace dayscape::test;

namespace {

const std::string settings = "/config/Orbe.INI";

} // namespace

TEST(Startup, FirstStartWritesOnlyThePictureFolderAndShowsTheMonthCentred) {
    WindowFixture f;
    f.profile.writePrivate("intl", "iCountry", "33", "/config/WIN.INI");
    f.profile.writes.clear();
    f.load();

    EXPECT_EQ(f.state().LanguageCode, 33);
    EXPECT_EQ(f.state().SettingsDir, "/config/");
    EXPECT_EQ(f.state().ImageDir, "/config/");
    ASSERT_EQ(f.profile.writes.size(), 1u);
    EXPECT_EQ(f.profile.writes[0], settings + "|Pavonet Dayscape|ImageDir=/config/");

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
    EXPECT_TRUE(f.profile.writes.empty());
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

TEST(WindowPlacement, SavedPositionsOffEveryScreenAreCentredOnTheAxisThatMisses) {
    const TwipsRect primary{0, 0, 28800, 16200};
    const std::vector<TwipsRect> screens{primary, {28800, 0, 28800, 16200}}; // two side by side
    const int w = 8400, h = 6500;
    const int cx = 28800 / 2 - w / 2, cy = 16200 / 2 - h / 2;
    struct Case {
        int x, y, wantX, wantY;
    } cases[] = {
        {1935, -120, 1935, -120},   // partly above the screen: kept
        {40000, 3000, 40000, 3000}, // on the second screen
        {70000, 3000, cx, 3000},    // right of both screens: that monitor is gone
        {1935, 30000, 1935, cy},    // below every screen
        {70000, 30000, cx, cy},
        {0, 300, cx, 300},
        {-9000, 0, -9000 > -w ? -9000 : cx, cy}, // wholly left of the screens
    };
    for (const Case& c : cases) {
        const TwipsRect place = StartPosition(c.x, c.y, w, h, primary, screens);
        EXPECT_EQ(place.left, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(place.top, c.wantY) << c.x << "," << c.y;
    }
}
