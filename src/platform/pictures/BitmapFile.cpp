// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/BitmapFile.h"

#include "platform/pictures/PngFile.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayscape::qt {

namespace {

// Replaces the file in one step, so that a reader never sees half a file.
template <typename Write> bool saveWith(const QString& path, Write write) {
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

// Waits for the temporary that no other save holds: open, lock, and make sure the name still leads to
// the locked file (the save that held it may have renamed it into place meanwhile).
int lockedTemporary(const QByteArray& temporary) {
    constexpr int Attempts = 50;
    constexpr useconds_t Pause = 100'000; // five seconds in all: an export takes a fraction of one
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return -1;
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            ::lstat(temporary.constData(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return fd;
        ::close(fd);
        ::usleep(Pause);
    }
    return -1;
}

// Writes through the fixed temporary with write(QFile&), then gives the file its name.
template <typename Write> bool replaceThrough(const QString& path, const QString& temporary, Write write) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray staging = QFile::encodeName(temporary.isEmpty() ? path + QStringLiteral(".new") : temporary);
    const int fd = lockedTemporary(staging);
    if (fd < 0)
        return false;
    struct stat old {};
    bool ok = ::ftruncate(fd, 0) == 0 &&
              ::fchmod(fd, ::stat(target.constData(), &old) == 0 ? (old.st_mode & 07777) : 0600) == 0;
    if (ok) {
        QFile file;
        ok = file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) && write(file) && file.flush();
    }
    // On the disk before it takes the name, so that a crash leaves the old picture or the new one.
    ok = ok && ::fsync(fd) == 0 && ::rename(staging.constData(), target.constData()) == 0;
    if (!ok)
        ::unlink(staging.constData());
    ::close(fd);
    return ok;
}

} // namespace

bool saveReplacing(const QImage& image, const QString& path, const QByteArray& format, const QString& temporary) {
    return replaceThrough(path, temporary, [&](QFile& file) {
        if (format == "png")
            return writeFastPng(image.convertToFormat(QImage::Format_RGBX8888), file);
        QImageWriter writer(&file, format);
        return writer.write(format == "bmp" ? image.convertToFormat(QImage::Format_RGB888) : image);
    });
}

bool saveBytesReplacing(const QByteArray& bytes, const QString& path, const QString& temporary) {
    return replaceThrough(path, temporary, [&](QFile& file) { return file.write(bytes) == bytes.size(); });
}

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
