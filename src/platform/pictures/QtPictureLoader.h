// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Picture files for image controls, decoded once at the size they are shown.

#include "platform/Pictures.h"
#include "platform/pictures/PictureCache.h"

#include <QImage>

#include <mutex>
#include <string>
#include <unordered_map>

namespace dayscape::qt {

class QtPictureLoader final : public PictureLoader {
public:
    // Larger files are not pictures this program shows; the cap keeps a stray huge file from
    // filling the memory.
    static constexpr qint64 MaxFileBytes = 256ll * 1024 * 1024;
    // Beyond this size a picture is refused before it is decoded: the decoders' own buffers grow
    // with the picture, whatever size it is shown at. No camera comes near it.
    static constexpr qint64 MaxPixels = 100'000'000;
    // A progressive JPEG keeps every coefficient of the whole picture until its last scan, about
    // six bytes a pixel even when it is decoded at an eighth of its size.
    static constexpr qint64 MaxProgressivePixels = 25'000'000;

    // Files over this size keep their shown picture in the cache: their decode costs far more than
    // reading back the picture.
    static constexpr qint64 CachedFileBytes = 1024 * 1024;

    explicit QtPictureLoader(PictureCache cache = PictureCache()) : m_cache(std::move(cache)) {}

    bool reads(PictureFormat format) const override;
    bool load(const std::string& path, int widthPx, int heightPx) override;

    // The picture kept under "file:" + path; a null image when there is none. Safe while a load runs
    // on another thread.
    QImage picture(const std::string& key) const;

    // Decodes a regular file, as the format its name's extension names, scaled to size (its own
    // size when size is empty). Never opens a FIFO, a device or a folder, so a bad path cannot
    // block the program. A null image when the file is not a whole picture of a sane size.
    static QImage decode(const std::string& path, QSize size);

private:
    PictureCache m_cache;
    mutable std::mutex m_picturesLock; // a load on another thread keeps pictures while these are shown
    std::unordered_map<std::string, QImage> m_pictures;
};

} // namespace dayscape::qt
