// SPDX-License-Identifier: GPL-3.0-or-later
// A session of no known desktop: feh or xwallpaper paint the root window of a plain X11 session;
// under another Wayland compositor, swaybg draws the picture.

#include "platform/session/WallpaperDesktops.h"

namespace dayscape {

namespace {

// feh keeps the picture in ~/.fehbg, a shell script that sessions run at login; feh quotes the name,
// but a name of only these characters needs no quoting at all, so any other name stays out of it.
bool safeForShellScript(const QString& path) { return OnlyCharactersOf(path, QStringLiteral("/._-+,@%=")); }

} // namespace

// xwallpaper and swaybg want PNG: they get a copy. feh reads the bitmap (its image library has BMP)
// and draws it afresh at each run, and without a session no tool runs.
bool X11NeedsPngCopy(const Environment& environment) {
    if (!SessionVariable(environment, "WAYLAND_DISPLAY").isEmpty())
        return true;
    return !SessionVariable(environment, "DISPLAY").isEmpty() && FindTool(QStringLiteral("feh")).isEmpty();
}

bool SetX11Wallpaper(WallpaperAttempt& attempt, const QString& picture) {
    // Under Wayland the X tools would only paint the invisible root window of Xwayland.
    if (!attempt.variable("WAYLAND_DISPLAY").isEmpty())
        return SetSwaybgWallpaper(attempt, picture);
    if (attempt.variable("DISPLAY").isEmpty()) {
        attempt.setProblem(QStringLiteral("no desktop session was found"));
        return false;
    }
    const QString feh = FindTool(QStringLiteral("feh"));
    if (!feh.isEmpty()) {
        QStringList arguments;
        if (!safeForShellScript(picture))
            arguments.append(QStringLiteral("--no-fehbg"));
        arguments << QStringLiteral("--bg-center") << picture;
        if (attempt.run(feh, arguments))
            return true;
    }
    const QString xwallpaper = FindTool(QStringLiteral("xwallpaper"));
    if (!xwallpaper.isEmpty() && attempt.run(xwallpaper, {QStringLiteral("--center"), picture}))
        return true;
    attempt.failed(QStringLiteral("no working feh or xwallpaper"));
    return false;
}

} // namespace dayscape
