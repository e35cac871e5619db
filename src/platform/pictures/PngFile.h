// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fast PNG writer for pictures of windows: opaque, flat colours and smoothed text.

#include <QByteArray>
#include <QIODevice>
#include <QImage>

namespace dayscape::qt {

// Writes the picture as an 8-bit RGB PNG without filters at a fast deflate level, which takes a
// fraction of the time of Qt's writer (it tries every filter on every row) for a file about as
// large. The picture must be in QImage::Format_RGBX8888. Returns false when libpng or the device
// failed; what was written is then incomplete.
bool writeFastPng(const QImage& picture, QIODevice& out);

// The picture, in any format, as writeFastPng writes it; empty when it could not be encoded. Safe
// to call on any thread.
QByteArray encodeFastPng(const QImage& picture);

} // namespace dayscape::qt
