// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/QtTestSupport.h"

#include "platform/pictures/BitmapFile.h"
#include "support/Fakes.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dayscape::test {
namespace {

// An opaque picture of many colours, as a window with smoothed text and bevels is: a fast
// compression level must still give back every pixel.
QImage windowLikePicture() {
    QImage image(121, 81, QImage::Format_ARGB32_Premultiplied); // odd sizes: rows of no round length
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::blue, 3));
    painter.setBrush(QColor(0xFF, 0x80, 0x00));
    painter.drawEllipse(QRectF(10.5, 8.25, 90, 60));
    painter.drawText(QRect(0, 0, 121, 81), Qt::AlignCenter, QStringLiteral("Dec 24"));
    return image;
}

TEST(SavePicture, PngIsOpaqueAndGivesBackEveryPixel) {
    qtApp();
    TempDir dir;
    const QImage picture = windowLikePicture();
    const QString path = QString::fromStdString(dir.str() + "window.png");
    ASSERT_TRUE(qt::savePicture(picture, path));

    const QImage back = QImageReader(path).read();
    ASSERT_FALSE(back.isNull());
    EXPECT_FALSE(back.hasAlphaChannel()) << "a window's picture needs no alpha channel";
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
}

TEST(SavePicture, RefusesUnknownFormatsAndMissingFolders) {
    qtApp();
    TempDir dir;
    const QImage picture = windowLikePicture();
    EXPECT_FALSE(qt::savePicture(picture, QString::fromStdString(dir.str() + "window.nosuchformat")));
    EXPECT_FALSE(qt::savePicture(picture, QString::fromStdString(dir.str() + "window")));
    EXPECT_FALSE(qt::savePicture(picture, QString::fromStdString(dir.str() + "missing/window.png")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "a failed save leaves nothing behind";
}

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
