// SPDX-License-Identifier: GPL-3.0-or-later
// LXQt: its desktop is drawn by pcmanfm-qt, which is told the picture and the centred mode.

#include "platform/session/WallpaperDesktops.h"

namespace dayscape {

bool SetLxqtWallpaper(WallpaperAttempt& attempt, const QString& picture) {
    const QString pcmanfm = attempt.requireTool(QStringLiteral("pcmanfm-qt"));
    if (pcmanfm.isEmpty())
        return false;
    if (!attempt.run(pcmanfm,
                     {QStringLiteral("--set-wallpaper=") + picture, QStringLiteral("--wallpaper-mode=center")})) {
        attempt.failed(QStringLiteral("pcmanfm-qt failed"));
        return false;
    }
    return true;
}

} // namespace dayscape
