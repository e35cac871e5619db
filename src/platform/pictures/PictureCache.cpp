// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/PictureCache.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayscape::qt {

namespace {

// Keeps shown pictures as files, each holding this magic line, the key's length and bytes, the
// width and height, then the raw rows at 4 bytes a pixel. keyOf builds a key from the file's
// present state, and slotOf turns its hash into a file name. Different keys can share a slot, so
// find compares the whole stored key and a later store replaces the earlier entry. store fills a
// temporary file and renames it into place, so find opens a finished entry or none. Whatever find
// cannot confirm comes back as a null image, which tells the caller to decode.
constexpr char Magic[] = "Dayscape picture 1\n";
// Entries go to a fixed number of slots by their key's hash: the cache never grows past this many
// pictures of about 250 kB, and needs no listing to keep it so.
constexpr int Slots = 32;
// store skips longer keys and find turns them down, so both agree on what can be kept.
constexpr qint64 MaxKeyBytes = 8192;

bool writeAll(int fd, const char* data, qint64 bytes) {
    while (bytes > 0) {
        const ssize_t done = ::write(fd, data, static_cast<size_t>(bytes));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        bytes -= done;
    }
    return true;
}

} // namespace

QByteArray PictureCache::keyOf(const std::string& path, QSize size) {
    struct stat info {};
    // stat follows symbolic links, so the key describes the file a link leads to, and a link
    // pointed elsewhere gets a new key.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    // A path cannot contain a zero byte, so the one added here marks where it ends and the numbers
    // begin. The change time catches a file rewritten with its modification time set back.
    return QByteArray(path.data(), qsizetype(path.size())) + '\0' + QByteArray::number(quint64(info.st_dev)) + ' ' +
           QByteArray::number(quint64(info.st_ino)) + ' ' + QByteArray::number(qint64(info.st_size)) + ' ' +
           QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(info.st_mtim.tv_nsec)) +
           ' ' + QByteArray::number(qint64(info.st_ctim.tv_sec)) + '.' +
           QByteArray::number(qint64(info.st_ctim.tv_nsec)) + ' ' + QByteArray::number(size.width()) + 'x' +
           QByteArray::number(size.height());
}

QString PictureCache::slotOf(const QByteArray& key) const {
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1);
    // The first byte of the hash picks the slot: 74 % 32 gives picture-10.
    return m_folder + QStringLiteral("/picture-%1").arg(int(quint8(hash[0]) % Slots));
}

QImage PictureCache::find(const QByteArray& key, QSize size) const {
    if (m_folder.isEmpty() || key.isEmpty() || size.isEmpty())
        return {};
    QFile file(slotOf(key));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 pixelBytes = qint64(size.width()) * size.height() * 4;
    QDataStream in(&file);
    QByteArray magic(sizeof Magic - 1, '\0');
    quint32 keyBytes = 0;
    quint32 width = 0;
    quint32 height = 0;
    if (in.readRawData(magic.data(), int(magic.size())) != magic.size() || magic != Magic)
        return {};
    in >> keyBytes;
    // The length is compared before it sizes a buffer, so a damaged entry cannot ask for more
    // memory than the key itself takes.
    if (in.status() != QDataStream::Ok || keyBytes != quint32(key.size()) || keyBytes > MaxKeyBytes)
        return {};
    QByteArray stored(qsizetype(keyBytes), '\0');
    if (in.readRawData(stored.data(), int(keyBytes)) != int(keyBytes) || stored != key)
        return {};
    in >> width >> height;
    // The file must end exactly with the last pixel. At 457 x 141 that is 257748 bytes after the
    // current position; an entry with fewer or more is refused before the image is allocated.
    if (in.status() != QDataStream::Ok || int(width) != size.width() || int(height) != size.height() ||
        file.size() != file.pos() + pixelBytes)
        return {};
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        if (in.readRawData(reinterpret_cast<char*>(image.scanLine(y)), size.width() * 4) != size.width() * 4)
            return {};
    }
    return image;
}

void PictureCache::store(const QByteArray& key, const QImage& picture) const {
    if (m_folder.isEmpty() || key.isEmpty() || key.size() > MaxKeyBytes || picture.isNull())
        return;
    if (!QDir().mkpath(m_folder))
        return;
    ::chmod(QFile::encodeName(m_folder).constData(), 0700);
    // find reads rows of width * 4 bytes into this same format, so the two must change together.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QByteArray head(Magic, sizeof Magic - 1);
    // Append makes the stream go on after the magic line instead of overwriting it.
    QDataStream out(&head, QIODevice::Append);
    out << quint32(key.size());
    out.writeRawData(key.constData(), int(key.size()));
    out << quint32(image.width()) << quint32(image.height());

    // One fixed temporary name per slot: a run killed while writing leaves a file that the next
    // store of that slot takes over, so nothing accumulates. O_EXCL keeps two writers apart.
    const QByteArray target = QFile::encodeName(slotOf(key));
    // It lies in the same folder as the target, so the rename stays within one file system and
    // replaces the old entry in one step.
    const QByteArray temporary = target + ".new";
    int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno == EEXIST) {
        struct stat info {};
        // Older than a minute: what a killed run left, not a store in progress.
        if (::lstat(temporary.constData(), &info) == 0 && info.st_mtime < ::time(nullptr) - 60 &&
            ::unlink(temporary.constData()) == 0)
            fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    }
    if (fd < 0)
        return;
    bool ok = writeAll(fd, head.constData(), head.size());
    for (int y = 0; ok && y < image.height(); ++y)
        ok = writeAll(fd, reinterpret_cast<const char*>(image.constScanLine(y)), qint64(image.width()) * 4);
    // close comes first in the condition so that the descriptor is released even after a failed
    // write; its own failure also spoils the entry.
    ok = ::close(fd) == 0 && ok;
    // No fsync: a cache entry lost to a crash is only decoded again.
    if (!ok || ::rename(temporary.constData(), target.constData()) != 0)
        ::unlink(temporary.constData());
}

QString DefaultPictureCacheFolder() {
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative path is passed over like an unset variable, as it would depend on the working
    // directory.
    if (!base.startsWith(u'/')) {
        const QString home = qEnvironmentVariable("HOME");
        if (!home.startsWith(u'/'))
            return {};
        base = home + QStringLiteral("/.cache");
    }
    return base + QStringLiteral("/dayscape");
}

} // namespace dayscape::qt
