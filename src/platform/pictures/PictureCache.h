// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shown picture of a big file, kept in the user's cache folder: decoding a 12-megapixel photo
// costs more than the rest of the start, reading back its 457 x 141 pixels almost nothing.

#include <QImage>
#include <QString>

#include <string>

namespace dayscape::qt {

class PictureCache {
public:
    // The cache lives in folder (created 0700 when first needed); an empty folder keeps nothing.
    explicit PictureCache(QString folder = {}) : m_folder(std::move(folder)) {}

    // What identifies a file's picture at a size: its path, device, inode, size and change time.
    // Empty when the file cannot be looked at.
    static QByteArray keyOf(const std::string& path, QSize size);

    // The picture stored under key at size; a null image when there is none or it does not check out.
    QImage find(const QByteArray& key, QSize size) const;
    // Keeps the picture under key; a failure only costs the next start a decode.
    void store(const QByteArray& key, const QImage& image) const;

private:
    QString slotOf(const QByteArray& key) const;

    QString m_folder;
};

// $XDG_CACHE_HOME/dayscape, else ~/.cache/dayscape; empty when neither can be named.
QString DefaultPictureCacheFolder();

} // namespace dayscape::qt
