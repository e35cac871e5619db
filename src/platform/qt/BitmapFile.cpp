#include "platform/qt/BitmapFile.h"

#include "platform/qt/PngFile.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace dayscape::qt {

namespace {

// Replaces the file in one step, so that a reader never sees half a file.
template <typename Write>
bool saveWith(const QString& path, Write write) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!write(file)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool saveAs(const QImage& image, const QString& path, const QByteArray& format) {
    return saveWith(path, [&](QSaveFile& file) { return QImageWriter(&file, format).write(image); });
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
    // The picture is converted in place when it is the only copy, so no second buffer is made; and
    // a PNG known by name needs none of the image plugins loaded to list the formats.
    if (suffix == "png") {
        image.convertTo(QImage::Format_RGBX8888);
        return saveWith(path, [&](QSaveFile& file) { return writeFastPng(image, file); });
    }
    if (suffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(suffix))
        return false;
    return saveAs(image, path, suffix);
}

} // namespace dayscape::qt
