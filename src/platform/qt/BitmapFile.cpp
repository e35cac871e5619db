#include "platform/qt/BitmapFile.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace dayscape::qt {

namespace {

// zlib's fast levels (1 to 3) take half the time of its default on a window's picture, for a file
// about a fifth larger; Qt maps this quality onto level 3.
constexpr int FastPngQuality = 60;

bool saveAs(const QImage& image, const QString& path, const QByteArray& format, int quality = -1) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

bool saveBitmap24(const QImage& image, const QString& path) {
    // Qt's bitmap writer keeps the depth of the picture: three bytes per pixel make the classic
    // 24-bit bitmap every viewer and desktop reads.
    return saveAs(image.convertToFormat(QImage::Format_RGB888), path, "bmp");
}

bool savePicture(QImage image, const QString& path) {
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (suffix == "bmp")
        return saveBitmap24(image, path);
    // Without an alpha channel the encoder filters and compresses a quarter fewer bytes. Asking for
    // a built-in format by name also spares loading every image plugin to list the formats.
    // The picture is converted in place when it is the only copy, so no second buffer is made.
    if (suffix == "png") {
        image.convertTo(QImage::Format_RGB32);
        return saveAs(image, path, suffix, FastPngQuality);
    }
    if (suffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(suffix))
        return false;
    return saveAs(image, path, suffix);
}

} // namespace dayscape::qt
