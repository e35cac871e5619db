// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop wallpaper on Linux desktops: hands a picture to the desktop in use through its settings
// (GSettings, in this process) or its own tool (Plasma's script interface, xfconf-query, pcmanfm-qt,
// swaymsg, swaybg, feh, xwallpaper), through the desktop portal, or to a command the user names.
// Each desktop is a row of the table in WallpaperDesktops.cpp and, with a tool of its own, one file
// Wallpaper<Family>.cpp.

#include "platform/DesktopWallpaper.h"
#include "platform/Environment.h"
#include "platform/session/WallpaperAttempt.h"
#include "platform/session/WallpaperDesktops.h"
#include "platform/session/WallpaperPortal.h"

#include <QImage>
#include <QString>

#include <chrono>
#include <future>
#include <string>

namespace dayscape {

class LinuxDesktopWallpaper final : public DesktopWallpaper {
public:
    // The environment tells which desktop and display the session has, and where its private folders
    // are; the tools started inherit the process's own environment (PATH, the session bus).
    // budget bounds the whole setting, every tool, fallback and backdrop together.
    explicit LinuxDesktopWallpaper(Environment environment, std::chrono::milliseconds budget = std::chrono::seconds(5),
                                   WallpaperPortal portal = WallpaperPortal::forThisSession());

    ~LinuxDesktopWallpaper() override;
    LinuxDesktopWallpaper(const LinuxDesktopWallpaper&) = delete;
    LinuxDesktopWallpaper& operator=(const LinuxDesktopWallpaper&) = delete;

    // The picture about to be written as the bitmap at bitmapPath. When the session's desktop needs
    // a PNG copy, the copy is made from it on a thread of its own while the bitmap is written; a
    // copy that no route then takes is removed. Without it the copy is decoded from the bitmap.
    void pictureCaptured(const QImage& picture, const QString& bitmapPath);

    // Also reports on standard error, in one line, when no way to set the wallpaper worked.
    bool set(const std::string& bitmapPath, const std::string& command) override;

private:
    bool runUserCommand(WallpaperAttempt& attempt, const QString& commandLine, const QString& bitmap);
    bool setThroughPortal(WallpaperAttempt& attempt, const QString& picture);
    // The PNG copy of the captured picture beside bitmap, or of the bitmap when there is none; ""
    // when it could not be made.
    QString takeCopy(const QString& bitmap);
    // Removes the copy made for the last capture when nothing took it.
    void dropUntakenCopy();

    std::future<QString> m_capturedCopy; // the copy of the last captured picture, while no route took it
    Environment m_environment;
    std::chrono::milliseconds m_budget;
    WallpaperPortal m_portal;
};

} // namespace dayscape
