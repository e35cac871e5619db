// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session/WallpaperDesktops.h"

#include <QByteArray>
#include <QStringList>

namespace dayscape {

namespace {

// Finds the desktop family from the session's variables and sets the wallpaper by that family's
// row in one table. SessionDesktop() gives the family, RouteOf() uses it as an index into the
// table, and SetWallpaperOn() follows the row's GSettings keys or calls its function. The index
// holds only while the rows keep the order of the enum, which is checked at compile time.
constexpr GSettingsKeys GnomeKeys{"org.gnome.desktop.background", "picture-uri", true, true};
constexpr GSettingsKeys CinnamonKeys{"org.cinnamon.desktop.background", "picture-uri", true, false};
constexpr GSettingsKeys MateKeys{"org.mate.background", "picture-filename", false, false};

// clang-format off
constexpr std::array<DesktopRoute, 8> Desktops{{
    {DesktopFamily::Gnome, {"gnome", "ubuntu", "budgie", "unity", "pantheon"}, &GnomeKeys},
    {DesktopFamily::Cinnamon, {"x-cinnamon", "cinnamon"}, &CinnamonKeys},
    {DesktopFamily::Mate, {"mate"}, &MateKeys},
    {DesktopFamily::Plasma, {"kde"}, nullptr, SetPlasmaWallpaper},
    {DesktopFamily::Xfce, {"xfce"}, nullptr, SetXfceWallpaper},
    {DesktopFamily::Lxqt, {"lxqt"}, nullptr, SetLxqtWallpaper},
    {DesktopFamily::Sway, {"sway"}, nullptr, SetSwayWallpaper},
    {DesktopFamily::Other, {}, nullptr, SetX11Wallpaper, X11NeedsPngCopy},
}};
// clang-format on

constexpr bool oneRowPerFamily() {
    for (std::size_t i = 0; i < Desktops.size(); ++i) {
        // The two null tests are equal when a row has both keys and a function, or neither;
        // SetWallpaperOn() relies on exactly one.
        if (static_cast<std::size_t>(Desktops[i].family) != i ||
            (Desktops[i].gsettings == nullptr) == (Desktops[i].set == nullptr))
            return false;
    }
    return true;
}
static_assert(oneRowPerFamily(), "one row per DesktopFamily, in its order, with GSettings keys or a route of its own");

} // namespace

DesktopFamily DetectDesktop(const QString& value) {
    // The first known entry decides: "ubuntu:GNOME" is settled at "ubuntu", and "X-Cinnamon"
    // matches in lower case.
    for (const QString& entry : value.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QByteArray name = entry.trimmed().toLower().toUtf8();
        for (const DesktopRoute& desktop : Desktops) {
            for (const std::string_view known : desktop.names) {
                // An entry of blanks trims to nothing and must not match an empty name.
                if (!known.empty() && std::string_view(name.constData(), name.size()) == known)
                    return desktop.family;
            }
        }
    }
    return DesktopFamily::Other;
}

QString CurrentDesktop(const Environment& environment) {
    // The first variable with a value wins even if no row knows it: an unknown XDG_CURRENT_DESKTOP
    // hides a DESKTOP_SESSION of "xfce".
    for (const char* name : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION"}) {
        const QString value = SessionVariable(environment, name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

// sway sets SWAYSOCK for everything it starts, also where no XDG_CURRENT_DESKTOP is set.
DesktopFamily SessionDesktop(const Environment& environment) {
    const DesktopFamily family = DetectDesktop(CurrentDesktop(environment));
    // A desktop recognised by name goes before SWAYSOCK.
    if (family == DesktopFamily::Other && !SessionVariable(environment, "SWAYSOCK").isEmpty())
        return DesktopFamily::Sway;
    return family;
}

const DesktopRoute& RouteOf(DesktopFamily family) { return Desktops[static_cast<std::size_t>(family)]; }

bool SetWallpaperOn(const DesktopRoute& route, WallpaperAttempt& attempt, const LazyPicture& picture) {
    if (route.gsettings)
        return SetGSettingsWallpaper(attempt, *route.gsettings, picture);
    // The picture is produced only here, while the GSettings route receives the callable and
    // decides itself when to call it.
    return route.set(attempt, picture());
}

// The desktops keep a picture by its file name and ignore a setting that did not change, and their
// image libraries may lack BMP: they get a PNG copy, unless their row says otherwise.
bool NeedsPngCopy(const DesktopRoute& route, const Environment& environment) {
    // A row without a function of its own needs the copy.
    return route.needsPngCopy == nullptr || route.needsPngCopy(environment);
}

} // namespace dayscape
