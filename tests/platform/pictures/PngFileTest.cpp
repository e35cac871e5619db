// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/QtTestSupport.h"

#include "platform/pictures/PngFile.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace dayscape::test {
namespace {

// Feeds writeFastPng a read-only device, an RGB32 picture and an RGBX8888 one; the last must
// decode back to the same pixels.
TEST(WriteFastPng, AFailingDeviceOrAnotherFormatIsReportedNotWritten) {
    qtApp();
    QImage picture(40, 30, QImage::Format_RGBX8888);
    picture.fill(Qt::darkCyan);

    QByteArray bytes;
    QBuffer readOnly(&bytes);
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_FALSE(qt::writeFastPng(picture, readOnly)) << "libpng's error comes back as false";

    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    EXPECT_FALSE(qt::writeFastPng(picture.convertToFormat(QImage::Format_RGB32), out));
    // This must precede the successful write, which fills the same array.
    EXPECT_TRUE(bytes.isEmpty());
    ASSERT_TRUE(qt::writeFastPng(picture, out));
    // QImage equality also compares formats, hence the conversion.
    EXPECT_EQ(QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGBX8888), picture);
}

} // namespace
} // namespace dayscape::test
