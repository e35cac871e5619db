// SPDX-License-Identifier: GPL-3.0-or-later
// The desktops whose wallpaper GSettings keeps (GNOME and its kin, Cinnamon, MATE): set through GIO in
// this process, as their own settings tools would.

#include "platform/session/GSettingsChange.h"
#include "platform/session/WallpaperDesktops.h"

#include <QUrl>

#include <string>
#include <vector>

namespace dayscape {

namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

} // namespace

bool SetGSettingsWallpaper(WallpaperAttempt& attempt, const GSettingsKeys& keys, const LazyPicture& picture) {
    if (attempt.timeIsUp()) {
        attempt.noteTimeIsUp(QStringLiteral("GSettings"));
        return false;
    }
    const QString path = picture();
    const std::string value =
        (keys.asUri ? QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) : path).toStdString();
    const std::string pictureKey(keys.pictureKey);
    std::vector<StringSetting> settings{{pictureKey, value}, {"picture-options", "centered"}};
    // GNOME shows this one in its dark style; versions without the key do not have it, which is fine.
    if (keys.darkToo)
        settings.push_back({pictureKey + "-dark", value});
    const GSettingsChange change = ChangeGSettings(std::string(keys.schema), settings, attempt.timeLeft());
    switch (change.result) {
    case GSettingsChange::Result::Applied: break;
    case GSettingsChange::Result::NoGio:
        attempt.setProblem(QStringLiteral("GIO's library could not be loaded"));
        return false;
    case GSettingsChange::Result::NoSchema:
        attempt.setProblem(QStringLiteral("the settings schema %1 is not installed").arg(text(keys.schema)));
        return false;
    case GSettingsChange::Result::NoBackend:
        attempt.setProblem(QStringLiteral("GSettings has no backend the desktop reads (is dconf installed?)"));
        return false;
    case GSettingsChange::Result::NoBus:
        attempt.setProblem(QStringLiteral("no session bus for the settings service (dconf)"));
        return false;
    case GSettingsChange::Result::NoAnswer:
        attempt.noteTimeIsUp(QStringLiteral("the settings service (GSettings)"));
        return false;
    }
    // Refused options leave the desktop's own, which is fine too.
    const KeyOutcome light = change.keys[0];
    if (light != KeyOutcome::Set) {
        attempt.setCopyTakenInPart(keys.darkToo && change.keys[2] == KeyOutcome::Set);
        const QString key = text(keys.schema) + QLatin1Char(' ') + text(keys.pictureKey);
        switch (light) {
        case KeyOutcome::Missing:
            attempt.setProblem(QStringLiteral("the settings schema has no key %1").arg(key));
            break;
        case KeyOutcome::Refused: attempt.setProblem(QStringLiteral("%1 is locked or not writable").arg(key)); break;
        default: attempt.setProblem(QStringLiteral("the settings service did not keep %1").arg(key)); break;
        }
        return false;
    }
    return true;
}

} // namespace dayscape
