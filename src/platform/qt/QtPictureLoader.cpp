#include "platform/qt/QtPictureLoader.h"

#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayscape::qt {

namespace {
// The decoded picture before scaling may be far larger than the file (a run-length coded bitmap of
// 8000 x 6000 fits in a few kilobytes); this bounds it.
constexpr int AllocationLimitMb = 512;
} // namespace

QImage QtPictureLoader::decode(const std::string& path, QSize size) {
    // Opening without blocking and checking the opened file, not the name, leaves no gap in which
    // the name could turn into a FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > MaxFileBytes || info.st_size == 0) {
        ::close(fd);
        return {};
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    QImageReader reader(&file);
    reader.setAllocationLimit(AllocationLimitMb);
    reader.setAutoTransform(true);
    const QSize own = reader.size();
    if (size.isValid() && !size.isEmpty() && own.isValid() && own != size)
        reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Readers that cannot scale while decoding give the full picture: scale it here, once.
    if (size.isValid() && !size.isEmpty() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

bool QtPictureLoader::load(const std::string& path, int widthPx, int heightPx) {
    const std::string key = "file:" + path;
    QImage image = decode(path, QSize(widthPx, heightPx));
    if (image.isNull()) {
        m_pictures.erase(key);
        return false;
    }
    // Pictures are drawn often and never changed: a screen-friendly format saves a conversion at
    // every paint.
    m_pictures[key] = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                     : QImage::Format_RGB32);
    return true;
}

QImage QtPictureLoader::picture(const std::string& key) const {
    const auto it = m_pictures.find(key);
    return it == m_pictures.end() ? QImage() : it->second;
}

} // namespace dayscape::qt
