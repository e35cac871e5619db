// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows bitmaps read without trusting their headers, and the plain ones read straight into the
// size they are shown at, so that a huge bitmap costs a few rows of memory instead of its full size.

#include <QImage>
#include <QRgb>
#include <QSize>

#include <optional>
#include <vector>

namespace dayscape::qt {

struct BitmapHeader {
    qint64 width = 0;
    qint64 height = 0; // always positive; topDown tells the order of the rows
    bool topDown = false;
    int bits = 0;
    quint32 compression = 0;
    bool coreHeader = false; // the 12-byte OS/2 header, not BITMAPINFOHEADER or a later one
    qint64 dataOffset = 0;
    qint64 dataEnd = 0;        // where the headers say the pixel data ends
    std::vector<QRgb> palette; // as many entries as the file holds, at most 256
};

// The headers of the bitmap file open as fd, checked against each other and the file's size; nullopt
// when they do not describe a bitmap this file can hold.
std::optional<BitmapHeader> readBitmapHeader(int fd, qint64 fileSize);

// Whether readScaledBitmap reads the bitmap: uncompressed, 1, 4, 8, 24 or 32 bits per pixel.
bool isPlainBitmap(const BitmapHeader& header);

// The plain bitmap reduced to at most size (reducePicture), at its own size when size is empty, one
// row of the file in memory at a time. A pixel value beyond the palette reads as black. A null image
// when a row cannot be read.
QImage readScaledBitmap(int fd, const BitmapHeader& header, QSize size);

} // namespace dayscape::qt
