#pragma once
// Picture files for image controls, decoded once at the size they are shown.

#include "platform/Pictures.h"

#include <QImage>

#include <string>
#include <unordered_map>

namespace dayscape::qt {

class QtPictureLoader final : public PictureLoader {
public:
    // Larger files are not pictures this program shows; the cap keeps a stray huge file from
    // filling the memory.
    static constexpr qint64 MaxFileBytes = 256ll * 1024 * 1024;

    bool load(const std::string& path, int widthPx, int heightPx) override;

    // The picture kept under "file:" + path; a null image when there is none.
    QImage picture(const std::string& key) const;

    // Decodes a regular file scaled to size (its own size when size is empty). Never opens a FIFO,
    // a device or a folder, so a bad path cannot block the program.
    static QImage decode(const std::string& path, QSize size);

private:
    std::unordered_map<std::string, QImage> m_pictures;
};

} // namespace dayscape::qt
