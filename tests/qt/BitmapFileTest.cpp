#include "QtTestSupport.h"

#include "platform/qt/BitmapFile.h"
#include "support/Fakes.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dayscape::test {
namespace {

namespace fs = std::filesystem;

struct BitmapFileTest : ::testing::Test, WithQtApp {
    QImage filled(QColor colour) {
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    QString target() const { return QString::fromStdString(dir.str() + "Orbe.BMP"); }
    TempDir dir;
};

// What a killed export leaves, a half-written temporary, is taken over by the next one: no listing
// finds it, and nothing piles up.
TEST_F(BitmapFileTest, TheNextSaveTakesOverWhatAKilledOneLeft) {
    dir.write("Orbe.BMP.new", "BM half a picture");
    ASSERT_TRUE(qt::saveReplacing(filled(Qt::red), target()));
    EXPECT_EQ(QImage(target()).pixelColor(3, 2), QColor(Qt::red));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Orbe.BMP"});
    EXPECT_EQ(fs::status(dir.path() / "Orbe.BMP").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << "a new picture of one's notes is private";

    // An existing file keeps the mode its owner gave it.
    fs::permissions(dir.path() / "Orbe.BMP", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(qt::saveReplacing(filled(Qt::green), target()));
    EXPECT_EQ(QImage(target()).pixelColor(3, 2), QColor(Qt::green));
    EXPECT_EQ(fs::status(dir.path() / "Orbe.BMP").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// While another save holds the temporary, this one waits its turn instead of writing into it; a save
// that cannot write leaves the old picture and no temporary.
TEST_F(BitmapFileTest, SavesTakeTurnsAndAFailedOneLeavesTheOldPicture) {
    ASSERT_TRUE(qt::saveReplacing(filled(Qt::red), target()));
    const std::string staging = dir.str() + "Orbe.BMP.new";
    const int held = ::open(staging.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The other save: done a moment later, by renaming its file into place.
        ::usleep(300'000);
        ::rename(staging.c_str(), (dir.str() + "other.BMP").c_str());
        ::_exit(0);
    }
    ASSERT_TRUE(qt::saveReplacing(filled(Qt::blue), target()));
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(held);
    EXPECT_EQ(QImage(target()).pixelColor(3, 2), QColor(Qt::blue));
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_EQ(fs::file_size(dir.path() / "other.BMP"), 0u) << "the other save's file was not written into";

    EXPECT_FALSE(qt::saveReplacing(filled(Qt::green), target(), "no such format"));
    EXPECT_EQ(QImage(target()).pixelColor(3, 2), QColor(Qt::blue));
    EXPECT_FALSE(fs::exists(staging));
}

} // namespace
} // namespace dayscape::test
