#include "platform/qt/BitmapFile.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace dayscape::qt {

namespace {

bool saveAs(const QImage& image, const QString& path, const QByteArray& format) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, format);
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

bool savePicture(const QImage& image, const QString& path) {
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (suffix == "bmp")
        return saveBitmap24(image, path);
    if (suffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(suffix))
        return false;
    return saveAs(image, path, suffix);
}

} // namespace dayscape::qt
