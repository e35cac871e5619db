// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/PictureSource.h"

#include "platform/pictures/QtPictureLoader.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <memory>

// The artwork is compiled into this library; a static library's resource object is linked only when
// something names it, so the first reader names it here, outside any namespace as Qt asks. A
// program that compiles the artwork in itself already registered it, and nothing is added twice.
static void loadAssets() { Q_INIT_RESOURCE(assets); }

namespace dayscape::qt {

namespace {

constexpr std::string_view AssetPrefix = "asset:";
constexpr std::string_view FilePrefix = "file:";

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Each artwork is parsed once per run; the renderers are small.
QSvgRenderer* renderer(const std::string& name) {
    static const bool loaded = (loadAssets(), true);
    (void)loaded;
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    const QString path = assetPath(name);
    auto it = renderers.find(path);
    if (it == renderers.end()) {
        // A missing artwork shows as an empty picture, without a warning at every start.
        auto svg = QFile::exists(path) ? std::make_shared<QSvgRenderer>(path) : std::shared_ptr<QSvgRenderer>();
        it = renderers.insert(path, svg);
    }
    return it.value() && it.value()->isValid() ? it.value().get() : nullptr;
}

} // namespace

QString assetPath(const std::string& name) {
    return QStringLiteral(":/assets/%1.svg").arg(QString::fromStdString(name));
}

QSize PictureSource::ownSize(const std::string& picture) const {
    if (startsWith(picture, AssetPrefix)) {
        QSvgRenderer* svg = renderer(picture.substr(AssetPrefix.size()));
        return svg ? svg->defaultSize() : QSize();
    }
    if (startsWith(picture, FilePrefix) && m_loader)
        return m_loader->picture(picture).size();
    return {};
}

QImage PictureSource::image(const std::string& picture, QSize size) const {
    if (startsWith(picture, AssetPrefix)) {
        QSvgRenderer* svg = renderer(picture.substr(AssetPrefix.size()));
        if (!svg)
            return {};
        if (!size.isValid() || size.isEmpty())
            size = svg->defaultSize();
        if (size.isEmpty())
            return {};
        QImage out(size, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter painter(&out);
        svg->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        return out;
    }
    if (startsWith(picture, FilePrefix) && m_loader) {
        QImage kept = m_loader->picture(picture);
        if (kept.isNull() || !size.isValid() || size.isEmpty() || kept.size() == size)
            return kept;
        return kept.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return {};
}

} // namespace dayscape::qt
