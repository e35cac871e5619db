// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures named by the control model: "asset:NAME" artwork of the program, drawn from its SVG at
// the size it is shown, and "file:PATH" pictures kept by the picture loader.

#include <QImage>
#include <QSize>

#include <string>

namespace dayscape::qt {

class QtPictureLoader;

class PictureSource {
public:
    explicit PictureSource(const QtPictureLoader* loader = nullptr) : m_loader(loader) {}

    // The picture at size, or at its own size when size is not valid; a null image for "" and for
    // names that cannot be found.
    QImage image(const std::string& picture, QSize size = {}) const;
    // The size the picture has of its own; an empty size when there is none.
    QSize ownSize(const std::string& picture) const;

private:
    const QtPictureLoader* m_loader;
};

// The resource path of an asset's artwork.
QString assetPath(const std::string& name);

} // namespace dayscape::qt
