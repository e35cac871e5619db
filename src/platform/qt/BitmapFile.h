#pragma once
// Writing pictures to files: Windows bitmaps of 24 bits per pixel, or any format Qt writes.

#include <QImage>
#include <QString>

namespace dayscape::qt {

// Saves the picture as a 24-bit Windows bitmap (BITMAPINFOHEADER, no palette), replacing the file
// in one step so that a reader never sees half a file. Returns false when it failed.
bool saveBitmap24(const QImage& image, const QString& path);

// Saves by the file name's extension: ".bmp" as saveBitmap24, ".png" without an alpha channel (the
// pictures saved are of windows, opaque, as in the bitmap), anything else through Qt's writers.
// Returns false when the format is unknown or the write failed.
bool savePicture(QImage image, const QString& path);

} // namespace dayscape::qt
