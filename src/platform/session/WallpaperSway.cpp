// SPDX-License-Identifier: GPL-3.0-or-later
// sway: its own background, told through swaymsg; else swaybg, which draws the picture under any
// wlroots compositor.

#include "platform/session/WallpaperCopies.h"
#include "platform/session/WallpaperDesktops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <signal.h>

namespace dayscape {

namespace {

// sway reads the file of "output * bg" through its command parser (blanks, quotes, "," and ";"
// between commands, $variables) and then expands it as a shell word (~, $, `...`, wildcards): a name
// of only these characters is read as nothing but itself.
bool plainForSway(const QString& path) { return OnlyCharactersOf(path, QStringLiteral("/._-")); }

// The picture under a name sway reads as a path: the picture itself when its name is plain, else a
// link in a plainly named private folder (the runtime folder first: it goes with the session).
// "" when there is no such folder.
QString plainNamedForSway(const QString& picture, const WallpaperAttempt& attempt) {
    if (plainForSway(picture))
        return picture;
    const QString home = attempt.variable("HOME");
    const QStringList bases = {attempt.variable("XDG_RUNTIME_DIR"), attempt.variable("XDG_CACHE_HOME"),
                               home.isEmpty() ? QString() : home + QStringLiteral("/.cache")};
    const QString name = QFileInfo(picture).fileName();
    for (const QString& base : bases) {
        const QString folder = base + QStringLiteral("/dayscape");
        if (!base.startsWith(QLatin1Char('/')) || !plainForSway(folder) || !plainForSway(name))
            continue;
        if (!QDir().mkpath(folder))
            continue;
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The links of earlier exports point at copies that are gone by now.
        QDir links(folder);
        for (const QString& old : links.entryList({CopyPrefix() + QStringLiteral("*.png"), QStringLiteral("Orbe.BMP")},
                                                  QDir::Files | QDir::System))
            links.remove(old);
        const QString link = folder + QLatin1Char('/') + name;
        if (QFile::link(picture, link))
            return link;
    }
    return {};
}

// swaybg keeps running to draw the picture; the one started by the previous export is stopped once
// the new one runs. The process id is checked to still be a swaybg before it is signalled.
void replaceSwaybg(const QString& pidFile, qint64 newPid) {
    QFile file(pidFile);
    if (file.open(QIODevice::ReadOnly)) {
        const qint64 oldPid = file.readAll().trimmed().toLongLong();
        file.close();
        QFile comm(QStringLiteral("/proc/%1/comm").arg(oldPid));
        if (oldPid > 0 && oldPid != newPid && comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "swaybg")
            ::kill(static_cast<pid_t>(oldPid), SIGTERM);
    }
    QSaveFile out(pidFile);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(QByteArray::number(newPid));
        out.commit();
    }
}

} // namespace

bool SetSwayWallpaper(WallpaperAttempt& attempt, const QString& picture) {
    // sway draws its own background (the usual "output * bg" line) above any swaybg started beside
    // it, and keeps the one it is told of running after this program ends.
    const QString swaymsg = attempt.requireTool(QStringLiteral("swaymsg"));
    if (!swaymsg.isEmpty()) {
        const QString path = plainNamedForSway(picture, attempt);
        if (path.isEmpty())
            attempt.setProblem(QStringLiteral("no folder with a plain name for sway's link to the picture"));
        else if (attempt.run(swaymsg, {QStringLiteral("output"), QStringLiteral("*"), QStringLiteral("bg"), path,
                                       QStringLiteral("center")}))
            return true;
        else
            attempt.failed(QStringLiteral("swaymsg failed"));
    }
    if (attempt.timeIsUp() || attempt.variable("WAYLAND_DISPLAY").isEmpty())
        return false;
    return SetSwaybgWallpaper(attempt, picture);
}

bool SetSwaybgWallpaper(WallpaperAttempt& attempt, const QString& picture) {
    const QString swaybg = attempt.requireTool(QStringLiteral("swaybg"));
    if (swaybg.isEmpty())
        return false;
    const qint64 pid =
        StartDetachedTool(swaybg, {QStringLiteral("-i"), picture, QStringLiteral("-m"), QStringLiteral("center")});
    if (pid == 0) {
        attempt.setProblem(QStringLiteral("swaybg could not be started"));
        return false;
    }
    replaceSwaybg(QFileInfo(picture).absoluteDir().filePath(QStringLiteral("swaybg.pid")), pid);
    return true;
}

} // namespace dayscape
