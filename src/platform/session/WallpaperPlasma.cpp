// SPDX-License-Identifier: GPL-3.0-or-later
// KDE Plasma: a script for the shell's script interface, sent by whichever D-Bus tool is there.

#include "platform/session/WallpaperDesktops.h"

#include <QUrl>

namespace dayscape {

namespace {

constexpr int PlasmaCentred = 6; // FillMode: Image.Pad

} // namespace

QString PlasmaWallpaperScript(const QString& pictureUri) {
    return QStringLiteral("var picture = %1;\n"
                          "var all = desktops();\n"
                          "for (var i = 0; i < all.length; ++i) {\n"
                          "    var d = all[i];\n"
                          "    d.wallpaperPlugin = \"org.kde.image\";\n"
                          "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
                          "    d.writeConfig(\"FillMode\", %2);\n"
                          "    d.writeConfig(\"Image\", picture);\n"
                          "}\n")
        // One call: a second .arg() would take the percent escapes of the URI for its own markers.
        .arg(JsStringLiteral(pictureUri), QString::number(PlasmaCentred));
}

bool SetPlasmaWallpaper(WallpaperAttempt& attempt, const QString& picture) {
    const QString script = PlasmaWallpaperScript(QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded));
    for (const char* name : {"qdbus6", "qdbus-qt6", "qdbus", "qdbus-qt5"}) {
        const QString qdbus = FindTool(QString::fromLatin1(name));
        if (!qdbus.isEmpty() &&
            attempt.run(qdbus, {QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                                QStringLiteral("org.kde.PlasmaShell.evaluateScript"), script}))
            return true;
    }
    const QString dbusSend = FindTool(QStringLiteral("dbus-send"));
    if (!dbusSend.isEmpty() &&
        attempt.run(dbusSend, {QStringLiteral("--session"), QStringLiteral("--dest=org.kde.plasmashell"),
                               QStringLiteral("--type=method_call"), QStringLiteral("--print-reply"),
                               QStringLiteral("/PlasmaShell"), QStringLiteral("org.kde.PlasmaShell.evaluateScript"),
                               QStringLiteral("string:") + script}))
        return true;
    // Keeps the desktop's own fill mode, so the picture may not be centred: the last resort.
    const QString apply = FindTool(QStringLiteral("plasma-apply-wallpaperimage"));
    if (!apply.isEmpty() && attempt.run(apply, {picture}))
        return true;
    attempt.failed(QStringLiteral("no working qdbus, dbus-send or plasma-apply-wallpaperimage"));
    return false;
}

} // namespace dayscape
