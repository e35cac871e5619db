// SPDX-License-Identifier: GPL-3.0-or-later
// XFCE: xfconf-query on the channel xfce4-desktop, for every backdrop (monitor and workspace) it has.

#include "platform/session/WallpaperDesktops.h"

namespace dayscape {

namespace {

constexpr int XfceCentred = 1; // image-style

} // namespace

bool SetXfceWallpaper(WallpaperAttempt& attempt, const QString& picture) {
    const QString xfconf = attempt.requireTool(QStringLiteral("xfconf-query"));
    if (xfconf.isEmpty())
        return false;
    const QString channel = QStringLiteral("xfce4-desktop");
    // A listing that fails still gives what it printed; only a hung one ends the attempt.
    QByteArray listing;
    attempt.run(xfconf, {QStringLiteral("-c"), channel, QStringLiteral("-l")}, &listing);
    if (attempt.outOfTime())
        return false;
    QStringList images;
    for (const QByteArray& line : listing.split('\n')) {
        const QString property = QString::fromUtf8(line.trimmed());
        if (property.startsWith(QStringLiteral("/backdrop/")) && property.endsWith(QStringLiteral("/last-image")))
            images.append(property);
    }
    // A desktop that never had a picture set lists none yet.
    if (images.isEmpty())
        images.append(QStringLiteral("/backdrop/screen0/monitor0/workspace0/last-image"));

    bool any = false;
    for (const QString& image : images) {
        if (attempt.timeIsUp())
            break;
        const QString style = image.chopped(int(qstrlen("last-image"))) + QStringLiteral("image-style");
        attempt.run(xfconf,
                    {QStringLiteral("-c"), channel, QStringLiteral("-p"), style, QStringLiteral("-n"),
                     QStringLiteral("-t"), QStringLiteral("int"), QStringLiteral("-s"), QString::number(XfceCentred)});
        if (attempt.run(xfconf, {QStringLiteral("-c"), channel, QStringLiteral("-p"), image, QStringLiteral("-n"),
                                 QStringLiteral("-t"), QStringLiteral("string"), QStringLiteral("-s"), picture}))
            any = true;
    }
    if (!any)
        attempt.failed(QStringLiteral("xfconf-query failed"));
    return any;
}

} // namespace dayscape
