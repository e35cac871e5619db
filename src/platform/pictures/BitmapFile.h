// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing pictures to files: Windows bitmaps of 24 bits per pixel, or any format Qt writes.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace dayscape::qt {

// Saves the picture as a 24-bit Windows bitmap (BITMAPINFOHEADER, no palette), replacing the file
// in one step so that a reader never sees half a file. Returns false when it failed.
bool saveBitmap24(const QImage& image, const QString& path);

// Saves the picture in format ("bmp": as saveBitmap24, "png": as savePicture) through the fixed
// temporary file temporary, path + ".new" unless given: a run killed while writing leaves only that
// file, which the next save takes over, so nothing accumulates and nothing needs a listing to be
// found. Two saves at once take turns. A new file is readable by its owner only (it shows the user's
// notes); an existing one keeps its mode. Returns false when it failed.
bool saveReplacing(const QImage& image, const QString& path, const QByteArray& format = "bmp",
                   const QString& temporary = {});

// Saves bytes already encoded as saveReplacing saves a picture: through the fixed temporary, on the
// disk before the file takes its name.
bool saveBytesReplacing(const QByteArray& bytes, const QString& path, const QString& temporary = {});

// Saves by the file name's extension: ".bmp" as saveBitmap24, ".png" without an alpha channel (the
// pictures saved are of windows, opaque, as in the bitmap), anything else through Qt's writers.
// Returns false when the format is unknown or the write failed.
bool savePicture(QImage image, const QString& path);

} // namespace dayscape::qt
