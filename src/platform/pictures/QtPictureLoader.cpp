// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/QtPictureLoader.h"

#include "platform/pictures/BitmapReader.h"
#include "platform/pictures/JpegDamage.h"
#include "platform/pictures/PictureReduction.h"

#include <QBuffer>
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

QByteArray qtFormatOf(PictureFormat format) {
    switch (format) {
    case PictureFormat::Bmp: return "bmp";
    case PictureFormat::Png: return "png";
    case PictureFormat::Jpeg: return "jpeg";
    case PictureFormat::Webp: return "webp";
    }
    return {};
}

// A JPEG up to this size is decoded from memory: libjpeg then takes its fast way through all of the
// pixel data, where the reader's small buffer sends most of it the slow way (a tenth of the time of
// a photo). Larger ones are read as they are decoded, so they cost no memory of their size.
constexpr qint64 JpegInMemoryBytes = 32 * 1024 * 1024;

// The file as the decoders see it, telling afterwards whether one asked for bytes past its end:
// the decoders fill a picture cut short with grey or black and call it a success.
class WatchedFile final : public QIODevice {
public:
    explicit WatchedFile(QFile& file) : m_file(file) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool ranOut() const { return m_ranOut; }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_file.size(); }
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && m_file.seek(pos); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 got = m_file.read(data, maxSize);
        if (got <= 0 && maxSize > 0)
            m_ranOut = true;
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile& m_file;
    bool m_ranOut = false;
};

// A whole JPEG held in memory, telling the same: an end marker of its own follows the file's last
// byte, and Qt's reader leaves the buffer just after the last byte the decoder took. A decoder that
// took the added marker ran out of the file.
class WatchedJpegBytes {
public:
    // Reads the whole file; false when it did not give fileSize bytes (cut short since it was looked
    // at, so not the picture it was).
    bool read(int fd, qint64 fileSize) {
        QByteArray bytes(fileSize + 2, Qt::Uninitialized);
        for (qint64 done = 0; done < fileSize;) {
            const ssize_t got = ::pread(fd, bytes.data() + done, std::size_t(fileSize - done), done);
            if (got <= 0)
                return false;
            done += got;
        }
        bytes[fileSize] = char(0xFF);
        bytes[fileSize + 1] = char(0xD9);
        m_fileSize = fileSize;
        m_buffer.setData(bytes);
        return m_buffer.open(QIODevice::ReadOnly);
    }
    QIODevice* device() { return &m_buffer; }
    bool ranOut() const { return m_buffer.isOpen() && m_buffer.pos() > m_fileSize; }

private:
    qint64 m_fileSize = 0;
    QBuffer m_buffer;
};

// Whether the JPEG's frame header is that of a progressive picture (SOF2, SOF6, SOF10 or SOF14).
bool isProgressiveJpeg(int fd) {
    uchar marker[4];
    qint64 at = 2; // after the start of image
    for (int segments = 0; segments < 64 && ::pread(fd, marker, 4, at) == 4 && marker[0] == 0xFF; ++segments) {
        const uchar kind = marker[1];
        if (kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC)
            return (kind & 0x03) == 0x02;
        at += 2 + (qint64(marker[2]) << 8 | marker[3]);
    }
    return false;
}

bool sane(QSize own) { return own.isValid() && qint64(own.width()) * own.height() <= QtPictureLoader::MaxPixels; }

QImage decodeOpen(QFile& file, int fd, qint64 fileSize, PictureFormat format, QSize size) {
    const bool sized = size.isValid() && !size.isEmpty();
    if (format == PictureFormat::Bmp) {
        const std::optional<BitmapHeader> header = readBitmapHeader(fd, fileSize);
        // A bitmap whose data ends before its headers say is cut short, not a picture.
        if (!header || header->width * header->height > QtPictureLoader::MaxPixels)
            return {};
        if (isPlainBitmap(*header))
            return readScaledBitmap(fd, *header, size);
    }
    const bool inMemory = format == PictureFormat::Jpeg && fileSize <= JpegInMemoryBytes;
    WatchedFile device(file);
    WatchedJpegBytes memory;
    if (inMemory && !memory.read(fd, fileSize))
        return {};
    QImageReader reader(inMemory ? memory.device() : &device, qtFormatOf(format));
    // Only the format the name gives: a JPEG named .bmp must not reach the JPEG decoder.
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(AllocationLimitMb);
    reader.setAutoTransform(true);
    const QSize own = reader.size();
    if (!sane(own))
        return {};
    if (format == PictureFormat::Jpeg && qint64(own.width()) * own.height() > QtPictureLoader::MaxProgressivePixels &&
        isProgressiveJpeg(fd))
        return {};
    // Readers that scale while decoding (JPEG) never hold the full picture; the others are scaled
    // below, once they hold true colours.
    if (sized && own != size && reader.supportsOption(QImageIOHandler::ScaledSize))
        reader.setScaledSize(size);
    const JpegDamageWatch damage;
    QImage image = reader.read();
    if (image.isNull() || device.ranOut() || memory.ranOut() || damage.damaged())
        return {};
    // Qt's scaling reads a palette by the pixels' values; a palette shorter than they are would be
    // read past its end. Both ways here map a missing entry to black, and a big picture is reduced
    // straight from its indices instead of being widened to four bytes a pixel first.
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
        image.format() == QImage::Format_MonoLSB) {
        if (sized && (image.width() > size.width() || image.height() > size.height()) && !image.hasAlphaChannel())
            return reduceIndexed(image, size);
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
    return image;
}

// Whether an image plugin of this system reads the format. A reader for it with nothing to read
// tells that apart from a format no plugin knows, loading that one plugin only: asking Qt for every
// format it reads would load every image plugin there is (TIFF, MNG, ... with their libraries),
// 2 MB more at a start that shows one of the program's own pictures.
bool pluginReads(const QByteArray& format) {
    QBuffer nothing;
    nothing.open(QIODevice::ReadOnly);
    QImageReader reader(&nothing, format);
    reader.setAutoDetectImageFormat(false);
    (void)reader.canRead();
    return reader.error() != QImageReader::UnsupportedFormatError;
}

} // namespace

bool QtPictureLoader::reads(PictureFormat format) const {
    switch (format) {
    case PictureFormat::Bmp:
    case PictureFormat::Png: return true; // read by Qt itself, never by a plugin
    case PictureFormat::Jpeg: {
        static const bool jpeg = pluginReads(qtFormatOf(format));
        return jpeg;
    }
    case PictureFormat::Webp: {
        static const bool webp = pluginReads(qtFormatOf(format));
        return webp;
    }
    }
    return false;
}

QImage QtPictureLoader::decode(const std::string& path, QSize size) {
    const std::optional<PictureFormat> format = FormatOfName(path);
    if (!format)
        return {};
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
    QImage image = decodeOpen(file, fd, info.st_size, *format, size);
    if (!image.isNull() && size.isValid() && !size.isEmpty() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

bool QtPictureLoader::load(const std::string& path, int widthPx, int heightPx) {
    const std::string key = "file:" + path;
    const QSize size(widthPx, heightPx);
    const QByteArray cacheKey = PictureCache::keyOf(path, size);
    QImage image = m_cache.find(cacheKey, size);
    if (image.isNull()) {
        image = decode(path, size);
        struct stat info {};
        // Kept only when the file is still the one the key names.
        if (!image.isNull() && ::stat(path.c_str(), &info) == 0 && info.st_size > CachedFileBytes &&
            PictureCache::keyOf(path, size) == cacheKey)
            m_cache.store(cacheKey, image);
    }
    if (image.isNull()) {
        const std::lock_guard lock(m_picturesLock);
        m_pictures.erase(key);
        return false;
    }
    // Pictures are drawn often and never changed: a screen-friendly format saves a conversion at
    // every paint.
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const std::lock_guard lock(m_picturesLock);
    m_pictures[key] = std::move(image);
    return true;
}

QImage QtPictureLoader::picture(const std::string& key) const {
    const std::lock_guard lock(m_picturesLock);
    const auto it = m_pictures.find(key);
    return it == m_pictures.end() ? QImage() : it->second;
}

} // namespace dayscape::qt
