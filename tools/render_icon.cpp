// SPDX-License-Identifier: GPL-3.0-or-later
// Renders an SVG picture into a PNG file, used by the build to make the theme icons of every size
// from the one scalable drawing.
//
//   dayscape_render_icon INPUT.svg OUTPUT.png [SIZE | WIDTHxHEIGHT]
//
// Without a size the picture keeps its own size. The output folder is created when missing.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

QSize parseSize(const QString& text, QSize fallback) {
    if (text.isEmpty())
        return fallback;
    const QStringList parts = text.split(u'x');
    const int width = parts.value(0).toInt();
    const int height = parts.size() > 1 ? parts.value(1).toInt() : width;
    return width > 0 && height > 0 ? QSize(width, height) : QSize();
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: %s INPUT.svg OUTPUT.png [SIZE | WIDTHxHEIGHT]\n", argv[0]);
        return 2;
    }

    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: not a readable SVG picture\n", qPrintable(args.at(1)));
        return 1;
    }
    const QSize size = parseSize(args.value(3), renderer.defaultSize());
    if (size.isEmpty()) {
        std::fprintf(stderr, "%s: bad size\n", qPrintable(args.value(3)));
        return 2;
    }

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();

    const QFileInfo output(args.at(2));
    QDir().mkpath(output.absolutePath());
    if (!image.save(output.absoluteFilePath(), "PNG")) {
        std::fprintf(stderr, "%s: cannot write\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
