// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktops whose wallpaper Dayscape sets, as one table (WallpaperDesktops.cpp): the names the
// session gives each, and how each takes the picture. A desktop of a known family is one more name
// in its row; a desktop of a new family is one row and, unless GSettings keeps its wallpaper, one
// file Wallpaper<Family>.cpp with its route.

#include "platform/Environment.h"
#include "platform/session/WallpaperAttempt.h"

#include <QString>

#include <array>
#include <functional>
#include <string_view>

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

// Where GSettings keeps a desktop's wallpaper: the picture key and the centred option are set as
// one change of schema.
struct GSettingsKeys {
    std::string_view schema;
    std::string_view pictureKey;
    bool asUri = false;   // the key takes a file URI rather than a path
    bool darkToo = false; // GNOME's dark style has a key of its own, the picture key and "-dark"
};

struct DesktopRoute {
    DesktopFamily family;
    // The entries of XDG_CURRENT_DESKTOP that name the family, in lower case (room is left for more).
    std::array<std::string_view, 8> names;
    // The desktop keeps its wallpaper in GSettings, set in this process ...
    const GSettingsKeys* gsettings = nullptr;
    // ... or is handed the picture by its own tool: false with the reason noted in the attempt.
    bool (*set)(WallpaperAttempt& attempt, const QString& picture) = nullptr;
    // Whether the desktop is handed a PNG copy rather than the bitmap; none: always.
    bool (*needsPngCopy)(const Environment& environment) = nullptr;
};

// The first known desktop of an XDG_CURRENT_DESKTOP value (a colon-separated list, any case).
DesktopFamily DetectDesktop(const QString& currentDesktop);
// The session's own name for its desktop (XDG_CURRENT_DESKTOP, else the session's), "" when unknown.
QString CurrentDesktop(const Environment& environment);
// The desktop of the session.
DesktopFamily SessionDesktop(const Environment& environment);
const DesktopRoute& RouteOf(DesktopFamily family);

// The picture handed to the desktop, made (the PNG copy) the first time a route asks for it.
using LazyPicture = std::function<QString()>;
// Hands the picture to the desktop of the route, within the attempt's budget.
bool SetWallpaperOn(const DesktopRoute& route, WallpaperAttempt& attempt, const LazyPicture& picture);
bool NeedsPngCopy(const DesktopRoute& route, const Environment& environment);

// The routes, one file each.
bool SetGSettingsWallpaper(WallpaperAttempt& attempt, const GSettingsKeys& keys, const LazyPicture& picture);
bool SetPlasmaWallpaper(WallpaperAttempt& attempt, const QString& picture);
bool SetXfceWallpaper(WallpaperAttempt& attempt, const QString& picture);
bool SetLxqtWallpaper(WallpaperAttempt& attempt, const QString& picture);
bool SetSwayWallpaper(WallpaperAttempt& attempt, const QString& picture);
// swaybg, which draws the picture under any wlroots compositor.
bool SetSwaybgWallpaper(WallpaperAttempt& attempt, const QString& picture);
// A plain X11 session (feh, xwallpaper), or swaybg under another Wayland compositor.
bool SetX11Wallpaper(WallpaperAttempt& attempt, const QString& picture);
bool X11NeedsPngCopy(const Environment& environment);

// The script that makes every Plasma desktop show the picture at pictureUri, centred. The URI enters
// the script only as an escaped string literal.
QString PlasmaWallpaperScript(const QString& pictureUri);

} // namespace dayscape
