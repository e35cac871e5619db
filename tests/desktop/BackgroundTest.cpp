// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/Background.h"
#include "core/MainWindowLayout.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace dayscape {
namespace {

using test::FakePictureLoader;
using test::TempDir;

// Checks which picture PickBackground puts into I_cal. The fixture holds a temporary folder, a
// loader that logs its attempts and can read just the paths entered in its readable set, and one
// random source shared by a test's picks. Tests fill the folder, call pick() repeatedly, and
// compare both the picture chosen and the files tried. A chosen picture is recorded as "file:" and
// its path, and an empty string means that none was loaded.
class Background : public ::testing::Test {
protected:
    // Picks once and returns I_cal's picture.
    std::string pick(const std::string& folder, const std::string& builtIn = {}) {
        // Each pick starts from a new model, so an empty result cannot be hidden by the picture of
        // an earlier pick.
        ControlModel model(MainWindowLayout());
        PickBackground(model, loader, random, folder, builtIn);
        return model.get("I_cal").picture;
    }
    // A bitmap the loader can read.
    std::string bitmap(const std::string& name) {
        // The entry in loader.readable makes the file loadable, not its contents. A picture
        // written with dir.write alone plays the part of a broken one.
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
    // The name would pass by its extension, so this shows that a folder is not taken for a
    // picture.
    std::filesystem::create_directory(dir.path() / "folder.bmp");
    ::mkfifo((dir.path() / "pipe.bmp").c_str(), 0600);
    // One pick could hit the bitmap by luck; twenty in a row make a wrong candidate show up.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(pick(dir.str()), "file:" + only);
    // Nothing but the bitmap was ever opened, not even the FIFO, which would block.
    EXPECT_EQ(loader.tried(), std::vector<std::string>(20, only));

    struct Sized final : PictureLoader {
        bool reads(PictureFormat) const override { return true; }
        bool load(const std::string&, int w, int h) override {
            width = w;
            height = h;
            return true;
        }
        int width = 0, height = 0;
    } sized;
    ControlModel model(MainWindowLayout());
    PickBackground(model, sized, random, dir.str());
    // The layout is in twips, 15 to a pixel, so the loader is asked for 457 by 141 pixels.
    EXPECT_EQ(sized.width, 6855 / 15);
    EXPECT_EQ(sized.height, 2115 / 15);
}

// A choice made ahead for a folder the load handler did not take (the settings changed meanwhile)
// gives way to a pick from the folder it took.
TEST_F(Background, AReadAheadOfAnotherFolderGivesWayToThePickedFolder) {
    TempDir other;
    const std::string theirs = other.write("theirs.bmp", "BM");
    loader.readable.insert(theirs);
    const std::string ours = bitmap("ours.bmp");
    ControlModel model(MainWindowLayout());
    BackgroundReadAhead readAhead(model, loader, random, other.str(), {});
    readAhead.finish(model, dir.str(), {});
    EXPECT_EQ(model.get("I_cal").picture, "file:" + ours);
    // The log holds both attempts in order: the early choice really was loaded, and finish() then
    // dropped it and picked again.
    EXPECT_EQ(loader.tried(), (std::vector<std::string>{theirs, ours}));
}

TEST_F(Background, EveryPictureFormatAboutEquallyOftenWhateverTheCase) {
    const std::vector<std::string> names{"a.bmp", "ARCADE.BMP", "c.Bmp", "phone.JPG", "d.jpeg", "e.png", "f.webp"};
    std::set<std::string> expected;
    for (const std::string& name : names)
        expected.insert(bitmap(name));
    // These are marked readable so that only their names keep them out. If one slipped through,
    // its load would succeed and the number of pictures seen would exceed seven.
    for (const char* other : {"g.gif", "h.tiff", "i.svg", "jpg", "j.png.txt"})
        loader.readable.insert(dir.write(other, "x"));
    std::map<std::string, int> seen;
    constexpr int Picks = 7000;
    // substr(5) takes off "file:". It throws on an empty pick, so a pick without a picture fails
    // the test as well.
    for (int i = 0; i < Picks; ++i)
        ++seen[pick(dir.str()).substr(5)];
    ASSERT_EQ(seen.size(), names.size());
    for (const std::string& path : expected) {
        // A seventh is 1000; 850 to 1150 is more than five standard deviations either side.
        EXPECT_GT(seen[path], 850) << path;
        EXPECT_LT(seen[path], 1150) << path;
    }

    // A format this system cannot decode is never tried.
    loader.unreadFormat = PictureFormat::Webp;
    // The picks above did try the WebP file, so the log is emptied before its absence is checked.
    loader.log().clear();
    // If the file were still one of seven candidates, the chance of missing it 200 times would be
    // about 4 in 10^14.
    for (int i = 0; i < 200; ++i)
        ASSERT_NE(pick(dir.str()), "file:" + dir.str() + "f.webp");
    const std::vector<std::string> tried = loader.tried();
    // The loop shows only that the file was not chosen; this shows that it was not handed to the
    // loader either.
    EXPECT_EQ(std::count(tried.begin(), tried.end(), dir.str() + "f.webp"), 0);
}

TEST_F(Background, UnreadablePicturesGiveWayToAReadableOne) {
    dir.write("broken1.bmp", "x");
    dir.write("broken2.bmp", "x");
    const std::string good = bitmap("good.bmp");
    for (int i = 0; i < 30; ++i) {
        // The limit of one try holds within a single pick. A later pick may try the same broken
        // file again.
        loader.log().clear();
        ASSERT_EQ(pick(dir.str()), "file:" + good);
        // Each candidate is tried at most once.
        const std::vector<std::string> tried = loader.tried();
        // A set drops repeats, so equal sizes mean that no path was tried twice.
        EXPECT_EQ(std::set<std::string>(tried.begin(), tried.end()).size(), tried.size());
    }
}

TEST_F(Background, OwnPicturesStandInWhenTheFolderHasNoReadableOne) {
    TempDir own;
    std::set<std::string> landscapes;
    for (const char* name : {"dawn.png", "noon.png", "dusk.png"}) {
        const std::string path = own.write(name, "PNG");
        loader.readable.insert(path);
        landscapes.insert("file:" + path);
    }
    struct Case {
        const char* what;
        std::function<std::string()> folder;
    };
    // The folders are functions so that the broken files are written only when their case runs.
    // That case must stay last, because the first one needs the same folder empty.
    const std::vector<Case> cases{
        {"empty folder", [&] { return dir.str(); }},
        {"missing folder", [&] { return (dir.path() / "missing").string(); }},
        {"no folder at all", [] { return std::string(); }},
        {"only broken pictures",
         [&] {
             dir.write("broken.bmp", "x");
             dir.write("broken.jpg", "x");
             return dir.str();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<std::string> seen;
        // With three pictures, the chance that a given one is missed in 60 picks is about 3 in
        // 10^11.
        for (int i = 0; i < 60; ++i)
            seen.insert(pick(c.folder(), own.str()));
        // Comparing whole sets shows that each landscape turns up and that no pick came back
        // empty.
        EXPECT_EQ(seen, landscapes);
    }
    // A readable picture of the user's own always wins over ours.
    const std::string mine = bitmap("mine.bmp");
    // The broken files of the last case are still in the folder, so the readable picture must win
    // over them too.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(pick(dir.str(), own.str()), "file:" + mine);
}

TEST_F(Background, AFolderOfBrokenPicturesCostsABoundedNumberOfTries) {
    // The number of broken files must not be lower than MaxPictureTries, or the folder would run
    // out before the limit is reached.
    for (int i = 0; i < 50; ++i)
        dir.write("broken" + std::to_string(i) + ".jpg", "x");
    TempDir own;
    const std::string landscape = own.write("sea.png", "PNG");
    loader.readable.insert(landscape);
    EXPECT_EQ(pick(dir.str(), own.str()), "file:" + landscape);
    // The one extra try is the landscape: failures in the user's folder do not use up the tries of
    // the built-in one.
    ASSERT_EQ(loader.tried().size(), std::size_t(MaxPictureTries) + 1);
    EXPECT_EQ(loader.tried().back(), landscape);
}

TEST_F(Background, NoPictureWhenNothingLoads) {
    dir.write("broken.bmp", "x");
    dir.write("other.BMP", "x");
    EXPECT_EQ(pick(dir.str()), "");
    // Both files were tried before giving up, the one with the upper-case extension included.
    EXPECT_EQ(loader.tried().size(), 2u);

    loader.log().clear();
    EXPECT_EQ(pick((dir.path() / "missing").string() + "/"), "");
    // The path names a plain file, so it cannot be listed as a folder. That must end in no
    // picture, not in an exception.
    EXPECT_EQ(pick(dir.write("plain.bmp", "a file, not a folder") + "/"), "");
    EXPECT_EQ(pick(""), "");
    // The log was emptied before these three picks, so it shows that none of them handed the
    // loader a file.
    EXPECT_TRUE(loader.tried().empty());
}

} // namespace
} // namespace dayscape
