#include "support/WindowFixture.h"
#include "ui/Handlers.h"

#include <gtest/gtest.h>

using namespace dayscape;
using namespace dayscape::test;

namespace {

struct ShutdownRig : WindowFixture {
    ShutdownRig() {
        window.services.dataDir = data.str();
        state().SettingsDir = "/config/";
        state().LanguageCode = LANG_ENGLISH;
        state().ViewMode = "MONTHLY";
    }
    static std::string key(const std::string& name, const std::string& value) {
        return "/config/Orbe.INI|Pavonet Dayscape|" + name + "=" + value;
    }
    std::string bitmap() const { return data.str() + "Orbe.BMP"; }
    TempDir data;
};

struct Shutdown : ::testing::Test, ShutdownRig {};

} // namespace

TEST_F(Shutdown, QuitWithTheOptionOffWritesTheFourKeysAndEnds) {
    struct Case {
        const char* mode;
        int left, top;
        std::vector<std::string> writes;
    };
    const std::vector<Case> cases = {
        {"WEEKLY", 1935, -120,
         {key("UsingWallPaper", "0"), key("Mode", "WEEKLY"), key("X", "1935"), key("Y", "-120")}},
        {"YEARLY", 0, 0, {key("UsingWallPaper", "0"), key("Mode", "YEARLY"), key("X", "0"), key("Y", "0")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ShutdownRig fresh;
        fresh.state().ViewMode = c.mode;
        fresh.host.frameArea.left = c.left;
        fresh.host.frameArea.top = c.top;
        fresh.click("B_quit");

        EXPECT_EQ(fresh.profile.writes, c.writes);
        EXPECT_EQ(fresh.help.calls, std::vector<std::string>{"quit /program/Orbe_GB.HLP"});
        // No picture, no desktop change: the end is the only thing the window is asked for.
        EXPECT_EQ(fresh.host.calls, std::vector<std::string>{"end"});
        EXPECT_TRUE(fresh.wallpaper.paths.empty());
        EXPECT_FALSE(fresh.profile.has("WIN.INI", "Desktop", "TileWallPaper"));
    }
}

TEST_F(Shutdown, QuitWithTheOptionOnExportsFirstThenWritesThenEnds) {
    state().UsingWallPaper = -1;
    host.frameArea.left = 300;
    host.frameArea.top = 450;
    click("B_quit");

    EXPECT_EQ(host.calls, (std::vector<std::string>{"events", "capture " + bitmap(), "end"}));
    EXPECT_EQ(wallpaper.paths, std::vector<std::string>{bitmap()});
    EXPECT_EQ(profile.writes, (std::vector<std::string>{"/config/WIN.INI|Desktop|TileWallPaper= 0",
                                                         key("UsingWallPaper", "-1"), key("Mode", "MONTHLY"),
                                                         key("X", "300"), key("Y", "450")}));
    EXPECT_EQ(help.calls, std::vector<std::string>{"quit /program/Orbe_GB.HLP"});
    // The window stays rearranged until it ends.
    EXPECT_FALSE(control("GB3D_bar").visible);
}

TEST_F(Shutdown, ClosingTheWindowOtherwiseOnlyClosesHelp) {
    state().UsingWallPaper = -1;
    state().LanguageCode = LANG_FRENCH;
    send("FM_cal", EventKind::Unload);
    EXPECT_EQ(help.calls, std::vector<std::string>{"quit /program/Orbe_FR.HLP"});
    EXPECT_TRUE(profile.writes.empty());
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(wallpaper.paths.empty());
}

// The command-line refresh makes the same picture and desktop setting as the quit, and nothing else.
TEST_F(Shutdown, RefreshExportsWithoutTheQuitsKeysOrEnd) {
    for (int flag : {0, -1}) {
        SCOPED_TRACE(flag);
        ShutdownRig fresh;
        fresh.state().UsingWallPaper = flag;
        RefreshWallpaper(fresh.window);
        EXPECT_EQ(fresh.host.calls, (std::vector<std::string>{"events", "capture " + fresh.bitmap()}));
        EXPECT_EQ(fresh.wallpaper.paths, std::vector<std::string>{fresh.bitmap()});
        EXPECT_EQ(fresh.profile.writes, std::vector<std::string>{"/config/WIN.INI|Desktop|TileWallPaper= 0"});
        EXPECT_TRUE(fresh.help.calls.empty());
        EXPECT_FALSE(fresh.host.ended);
    }
}
