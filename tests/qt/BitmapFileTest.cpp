#include "QtTestSupport.h"

#include "platform/qt/BitmapFile.h"
#include "support/Fakes.h"

#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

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

} // namespace
} // namespace dayscape::test
