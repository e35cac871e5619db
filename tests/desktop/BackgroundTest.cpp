#include "desktop/Background.h"
#include "core/MainWindowLayout.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace dayscape {
namespace {

using test::FakePictureLoader;
using test::TempDir;

class Background : public ::testing::Test {
protected:
    // Picks once and returns I_cal's picture.
    std::string pick(const std::string& folder) {
        ControlModel model(MainWindowLayout());
        PickBackground(model, loader, random, folder);
        return model.get("I_cal").picture;
    }
    // A bitmap the loader can read.
    std::string bitmap(const std::string& name) {
        std::string path = dir.write(name, "BM");
        loader.readable.insert(path);
        return path;
    }

    TempDir dir;
    FakePictureLoader loader;
    test::SeededRandom random;
};

TEST_F(Background, SingleBitmapIsAlwaysChosenAtTheControlsSize) {
    const std::string only = bitmap("only.bmp");
    dir.write("icon.ico", "ico");
    dir.write("notes.txt", "txt");
    dir.write("bmp", "no dot");
    std::filesystem::create_directory(dir.path() / "folder.bmp");
    ::mkfifo((dir.path() / "pipe.bmp").c_str(), 0600);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(pick(dir.str()), "file:" + only);
    // Nothing but the bitmap was ever opened, not even the FIFO, which would block.
    EXPECT_EQ(loader.tried, std::vector<std::string>(20, only));

    struct Sized final : PictureLoader {
        bool load(const std::string&, int w, int h) override {
            width = w;
            height = h;
            return true;
        }
        int width = 0, height = 0;
    } sized;
    ControlModel model(MainWindowLayout());
    PickBackground(model, sized, random, dir.str());
    EXPECT_EQ(sized.width, 6855 / 15);
    EXPECT_EQ(sized.height, 2115 / 15);
}

TEST_F(Background, EveryBitmapAboutEquallyOftenWhateverTheCase) {
    const std::map<std::string, int> expected{{bitmap("a.bmp"), 0}, {bitmap("ARCADE.BMP"), 0}, {bitmap("c.Bmp"), 0}};
    std::map<std::string, int> seen;
    constexpr int Picks = 3000;
    for (int i = 0; i < Picks; ++i)
        ++seen[pick(dir.str()).substr(5)];
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [path, unused] : expected) {
        // A third is 1000; 850 to 1150 is more than six standard deviations either side.
        EXPECT_GT(seen[path], 850) << path;
        EXPECT_LT(seen[path], 1150) << path;
    }
}

TEST_F(Background, UnreadablePicturesGiveWayToAReadableOne) {
    dir.write("broken1.bmp", "x");
    dir.write("broken2.bmp", "x");
    const std::string good = bitmap("good.bmp");
    for (int i = 0; i < 30; ++i) {
        loader.tried.clear();
        ASSERT_EQ(pick(dir.str()), "file:" + good);
        // Each candidate is tried at most once.
        std::set<std::string> distinct(loader.tried.begin(), loader.tried.end());
        EXPECT_EQ(distinct.size(), loader.tried.size());
    }
}

TEST_F(Background, NoPictureWhenNothingLoads) {
    dir.write("broken.bmp", "x");
    dir.write("other.BMP", "x");
    EXPECT_EQ(pick(dir.str()), "");
    EXPECT_EQ(loader.tried.size(), 2u);

    loader.tried.clear();
    EXPECT_EQ(pick((dir.path() / "missing").string() + "/"), "");
    EXPECT_EQ(pick(dir.write("plain.bmp", "a file, not a folder") + "/"), "");
    EXPECT_EQ(pick(""), "");
    EXPECT_TRUE(loader.tried.empty());
}

} // namespace
} // namespace dayscape
