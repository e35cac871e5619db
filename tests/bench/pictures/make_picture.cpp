// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a photo-like picture (soft colour fields with fine grain, so JPEG compresses it as it does a
// photo) of the given size, for the picture benchmarks. A .bmp name gives a 24-bit bitmap.
//
//   dayscape_make_picture OUTPUT.(jpg|png|bmp) WIDTHxHEIGHT

#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QStringList size = args.value(2).split(u'x');
    const int width = size.value(0).toInt();
    const int height = size.value(1).toInt();
    if (args.size() != 3 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: %s OUTPUT WIDTHxHEIGHT\n", argv[0]);
        return 2;
    }
    const bool bitmap = args.at(1).endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive);
    QImage image(width, height, bitmap ? QImage::Format_RGB888 : QImage::Format_RGB32);
    QRandomGenerator grain(7);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            const int noise = int(grain.bounded(24)) - 12;
            const int r = int(128 + 100 * std::sin(6 * u + 2 * v)) + noise;
            const int g = int(128 + 90 * std::sin(4 * v - 3 * u)) + noise;
            const int b = int(150 + 80 * std::cos(5 * u * v + v)) + noise;
            image.setPixel(x, y, qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255)));
        }
    }
    QImageWriter writer(args.at(1));
    writer.setQuality(90);
    if (!writer.write(image)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args.at(1)), qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
