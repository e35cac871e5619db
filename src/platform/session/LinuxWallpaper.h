// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop wallpaper on Linux desktops: hands a picture to the desktop in use through its settings
// (GSettings, in this process) or its own tool (Plasma's script interface, xfconf-query, pcmanfm-qt,
// swaymsg, swaybg, feh, xwallpaper), through the desktop portal, or to a command the user names.

#include "platform/DesktopWallpaper.h"
#include "platform/Environment.h"
#include "platform/session/DesktopTools.h"
#include "platform/session/WallpaperPortal.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <future>
#include <string>

namespace dayscape {

enum class DesktopFamily {
    Gnome,    // GNOME, Ubuntu, Budgie, Unity, Pantheon: org.gnome.desktop.background
    Cinnamon, // org.cinnamon.desktop.background
    Mate,     // org.mate.background
    Plasma,   // KDE Plasma's shell script interface
    Xfce,     // xfconf, channel xfce4-desktop
    Lxqt,     // pcmanfm-qt
    Sway,     // swaymsg, sway's own background
    Other,    // a plain X11 session or another wlroots compositor
};

// The first known desktop of an XDG_CURRENT_DESKTOP value (a colon-separated list, any case).
DesktopFamily DetectDesktop(const QString& currentDesktop);

// The script that makes every Plasma desktop show the picture at pictureUri, centred. The URI enters
// the script only as an escaped string literal.
QString PlasmaWallpaperScript(const QString& pictureUri);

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
    // The picture handed to the desktop, made (the PNG copy) the first time a route asks for it.
    using LazyPicture = std::function<QString()>;

    bool runUserCommand(const QString& commandLine, const QString& bitmap);
    bool setOn(DesktopFamily family, const LazyPicture& picture);
    // The picture key and the centred option as one change of schema. asUri: the key takes a file
    // URI rather than a path. darkToo: GNOME's dark style has its own key.
    bool setGSettings(const QString& schema, const QString& pictureKey, const LazyPicture& picture, bool asUri,
                      bool darkToo);
    bool setPlasma(const QString& picture);
    bool setXfce(const QString& picture);
    bool setLxqt(const QString& picture);
    bool setSway(const QString& picture);
    bool setSwaybg(const QString& picture);
    bool setOther(const QString& picture);
    bool setThroughPortal(const QString& picture);
    // The tool found on PATH; "" after noting it as the problem when there is none.
    QString requireTool(const QString& name);
    // Runs a tool within what is left of the budget; output, when given, receives its standard output.
    bool run(const QString& tool, const QStringList& arguments, QByteArray* output = nullptr);
    // Waits for a tool started earlier within what is left of the budget.
    bool finish(StartedTool& started, const QString& tool, QByteArray* output = nullptr);
    // The PNG copy of the captured picture beside bitmap, or of the bitmap when there is none; ""
    // when it could not be made.
    QString takeCopy(const QString& bitmap);
    // Removes the copy made for the last capture when nothing took it.
    void dropUntakenCopy();
    std::chrono::milliseconds timeLeft() const;
    // The budget is spent (a tool hung or the tools were slow): nothing more is tried.
    bool timeIsUp() const { return timeLeft() <= std::chrono::milliseconds::zero(); }
    void noteTimeIsUp(const QString& what);

    std::future<QString> m_capturedCopy; // the copy of the last captured picture, while no route took it
    Environment m_environment;
    std::chrono::milliseconds m_budget;
    WallpaperPortal m_portal;
    std::chrono::steady_clock::time_point m_deadline;
    QString m_problem;              // why the last attempt failed, for the one line on standard error
    bool m_outOfTime = false;       // a tool or the portal used up the budget: nothing more is tried
    bool m_copyTakenInPart = false; // the desktop refused the copy for one style but took it for another
};

} // namespace dayscape
