// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/PictureReduction.h"

#include <algorithm>
#include <vector>

namespace dayscape::qt {

namespace {

// Each shown row averages at most this many rows of the picture, spread evenly over its share; all
// the columns of those rows count. Reading every row of a tall picture would cost the whole file.
constexpr qint64 RowsPerShownRow = 4;

} // namespace

// Adds up the colours of the sampled rows for each shown row, then divides by the number of pixels
// added. Each side is limited on its own and never enlarged: 100 x 2000 asked for at 400 x 300
// comes out as 100 x 300, so a caller that needs the exact size has to scale the result. A zero
// side makes the image null, which returns before anything is divided by it.
QImage reducePicture(qint64 width, qint64 height, QSize size, const RowSource& rowAt) {
    const bool sized = size.isValid() && !size.isEmpty();
    const qint64 outWidth = sized ? std::min<qint64>(width, size.width()) : width;
    const qint64 outHeight = sized ? std::min<qint64>(height, size.height()) : height;
    QImage out(int(outWidth), int(outHeight), QImage::Format_RGB32);
    if (out.isNull())
        return {};

    // Each shown column averages the run of the picture's columns from its first to the next's.
    std::vector<qint64> firstColumn(static_cast<std::size_t>(outWidth) + 1);
    // Rounded up: 10 columns shown as 4 start at 0, 3, 5 and 8, and the extra last entry, 10,
    // closes the final run. As outWidth is at most width, no run is empty.
    for (qint64 ox = 0; ox <= outWidth; ++ox)
        firstColumn[std::size_t(ox)] = (ox * width + outWidth - 1) / outWidth;

    std::vector<QRgb> row(static_cast<std::size_t>(width));
    std::vector<quint64> sums(static_cast<std::size_t>(outWidth) * 3);
    for (qint64 oy = 0; oy < outHeight; ++oy) {
        const qint64 first = oy * height / outHeight;
        // At least 1, since outHeight is at most height; so each shown row has a sample and the
        // division below is never by zero.
        const qint64 span = (oy + 1) * height / outHeight - first;
        const qint64 samples = std::min(span, RowsPerShownRow);
        std::fill(sums.begin(), sums.end(), 0);
        for (qint64 s = 0; s < samples; ++s) {
            // Takes the middle of each of samples equal parts: a span of 10 with 4 samples reads
            // rows 1, 3, 6 and 8 after first. A span of up to 4 reads every row once.
            if (!rowAt(first + (2 * s + 1) * span / (2 * samples), row.data()))
                return {};
            for (qint64 ox = 0; ox < outWidth; ++ox) {
                quint64 r = 0, g = 0, b = 0;
                const qint64 end = firstColumn[std::size_t(ox) + 1];
                for (qint64 x = firstColumn[std::size_t(ox)]; x < end; ++x) {
                    const QRgb c = row[std::size_t(x)];
                    r += quint64(qRed(c));
                    g += quint64(qGreen(c));
                    b += quint64(qBlue(c));
                }
                quint64* sum = &sums[std::size_t(ox) * 3];
                sum[0] += r;
                sum[1] += g;
                sum[2] += b;
            }
        }
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(int(oy)));
        for (qint64 ox = 0; ox < outWidth; ++ox) {
            // Counts the rows really read, not the span: a run of 3 columns over 4 samples divides
            // by 12.
            const quint64 count =
                quint64(firstColumn[std::size_t(ox) + 1] - firstColumn[std::size_t(ox)]) * quint64(samples);
            const quint64* sum = &sums[std::size_t(ox) * 3];
            line[ox] = qRgb(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count));
        }
    }
    return out;
}

QImage reduceIndexed(const QImage& indexed, QSize size) {
    const QList<QRgb> colours = indexed.colorTable();
    const qsizetype known = colours.size();
    const bool bytes = indexed.format() == QImage::Format_Indexed8;
    return reducePicture(indexed.width(), indexed.height(), size, [&](qint64 y, QRgb* row) {
        const uchar* line = indexed.constScanLine(int(y));
        for (int x = 0; x < indexed.width(); ++x) {
            // Indexed8 holds one index per byte and is read directly; for other formats pixelIndex
            // works out where the pixel's bits lie.
            const int index = bytes ? line[x] : indexed.pixelIndex(x, int(y));
            row[x] = index < known ? colours[index] : qRgb(0, 0, 0);
        }
        return true;
    });
}

} // namespace dayscape::qt
