#pragma once
// The desktop wallpaper on Linux desktops: hands a picture to the desktop in use through its own tool (gsettings, Plasma's script interface,
// xfconf-query, pcmanfm-qt, swaybg, feh, xwallpaper), or to a command the user names.

#include "platform/DesktopWallpaper.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <string>

namespace dayscape {

enum class DesktopFamily {
    Gnome,    // GNOME, Ubuntu, Budgie, Unity, Pantheon: org.gnome.desktop.background
    Cinnamon, // org.cinnamon.desktop.background
    Mate,     // org.mate.background
    Plasma,   // KDE Plasma's shell script interface
    Xfce,     // xfconf, channel xfce4-desktop
    Lxqt,     // pcmanfm-qt
    Other,    // a plain X11 session or a wlroots compositor
};

// The first known desktop of an XDG_CURRENT_DESKTOP value (a colon-separated list, any case).
DesktopFamily DetectDesktop(const QString& currentDesktop);

// The script that makes every Plasma desktop show the picture at pictureUri, centred. The URI enters
// the script only as an escaped string literal.
QString PlasmaWallpaperScript(const QString& pictureUri);

class LinuxDesktopWallpaper final : public DesktopWallpaper {
public:
    // toolTimeout bounds the wait for each tool.
    explicit LinuxDesktopWallpaper(std::chrono::milliseconds toolTimeout = std::chrono::seconds(5));

    // Also reports on standard error, in one line, when no way to set the wallpaper worked.
    bool set(const std::string& bitmapPath, const std::string& command) override;

private:
    bool runUserCommand(const QString& commandLine, const QString& bitmap);
    bool setOn(DesktopFamily family, const QString& picture);
    bool setGSettings(const QString& schema, const QString& pictureKey, const QString& pictureValue, bool darkToo);
    bool setPlasma(const QString& picture);
    bool setXfce(const QString& picture);
    bool setLxqt(const QString& picture);
    bool setOther(const QString& picture);
    // The tool found on PATH; "" after noting it as the problem when there is none.
    QString requireTool(const QString& name);
    // Runs a tool unless one has hung already; output, when given, receives its standard output.
    bool run(const QString& tool, const QStringList& arguments, QByteArray* output = nullptr);

    std::chrono::milliseconds m_timeout;
    QString m_problem; // why the last attempt failed, for the one line on standard error
    bool m_stuck = false; // a tool did not finish in time: no further tool is tried
};

} // namespace dayscape
