// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture averaged down to the size it is shown at, row by row, so that nothing the size of the
// whole picture in true colour is ever held.

#include <QImage>
#include <QRgb>
#include <QSize>

#include <functional>

namespace dayscape::qt {

// Fills row (width values) with the picture's row y, counted from the top; false when it cannot.
using RowSource = std::function<bool(qint64 y, QRgb* row)>;

// The width x height picture reduced to at most size (each shown pixel the average of its share of
// the picture, a few rows of each share sampled), at its own size when size is empty. A null image
// when a row cannot be had.
QImage reducePicture(qint64 width, qint64 height, QSize size, const RowSource& rowAt);

// An indexed picture reduced the same way; a pixel value beyond its colour table reads as black.
QImage reduceIndexed(const QImage& indexed, QSize size);

} // namespace dayscape::qt
