// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up benchmark: an empty Qt window of the calendar's size, started and
// drawn to a picture the way `dayscape --render FILE` does it, and saved by Qt's own PNG writer or,
// with --fast-png, by the program's.

#include "platform/pictures/PngFile.h"

#include <QApplication>
#include <QImage>
#include <QSaveFile>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const bool fastPng = argc == 4 && std::strcmp(argv[3], "--fast-png") == 0;
    if ((argc != 3 && !fastPng) || std::strcmp(argv[1], "--render") != 0) {
        std::fprintf(stderr, "usage: %s --render FILE [--fast-png]\n", argv[0]);
        return 2;
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!std::getenv("QT_QPA_PLATFORM") && !(display && *display) && !(wayland && *wayland))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(552, 401);
    window.setWindowTitle(QStringLiteral("Empty"));
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    QCoreApplication::processEvents();
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    window.render(&image);
    if (!fastPng)
        return image.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    image.convertTo(QImage::Format_RGBX8888);
    QSaveFile file(QString::fromLocal8Bit(argv[2]));
    return file.open(QIODevice::WriteOnly) && dayscape::qt::writeFastPng(image, file) && file.commit() ? 0 : 1;
}
