// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/PngFile.h"

#include <QBuffer>

#include <png.h>

namespace dayscape::qt {

namespace {

// zlib's level 3 is the last of its fast ones; beyond it the time doubles for a tenth less.
constexpr int DeflateLevel = 3;

// libpng reports errors by a long jump over the frames between its call and the setjmp below, so
// none of those frames may hold an object with a destructor.
void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<QIODevice*>(png_get_io_ptr(png));
    if (out->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length))
        png_error(png, "the picture could not be written");
}

void flushNothing(png_structp) {}

} // namespace

bool writeFastPng(const QImage& picture, QIODevice& out) {
    if (picture.format() != QImage::Format_RGBX8888 || picture.isNull())
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, writeBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A window's rows repeat whole runs of one colour, which deflate finds without any filter.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, DeflateLevel);
    png_write_info(png, info);
    // Each pixel's fourth byte is dropped as it is written: no converted copy of the picture.
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < picture.height(); ++y)
        png_write_row(png, picture.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

QByteArray encodeFastPng(const QImage& picture) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    if (!writeFastPng(picture.convertToFormat(QImage::Format_RGBX8888), out))
        return {};
    return bytes;
}

} // namespace dayscape::qt
