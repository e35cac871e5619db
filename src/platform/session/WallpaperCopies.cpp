// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session/WallpaperCopies.h"

#include "core/Types.h"
#include "platform/pictures/BitmapFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace dayscape {

namespace {

// The names of the copies this program makes, and only those: "Orbe-" and the thirteen digits of a
// time in milliseconds, perhaps "-" and a number, then ".png", in exactly this case. Any other file
// of the folder ("Orbe-family.png" of a user whose data folder is ~/Pictures) is left alone.
const QRegularExpression& copyName() {
    static const QRegularExpression pattern(QStringLiteral("^%1[0-9]{13}(-[0-9]{1,4})?\\.png$").arg(CopyPrefix()));
    return pattern;
}

} // namespace

QString CopyPrefix() { return QString::fromLatin1(ShortName.data(), ShortName.size()) + QLatin1Char('-'); }

QString FreshPngCopy(const QString& bitmap, const QByteArray& png) {
    if (png.isEmpty())
        return {};
    const QDir folder = QFileInfo(bitmap).absoluteDir();
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    QString name = CopyPrefix() + stamp + QStringLiteral(".png");
    for (int n = 1; folder.exists(name) && n < 10000; ++n)
        name = CopyPrefix() + stamp + QLatin1Char('-') + QString::number(n) + QStringLiteral(".png");
    // Through one fixed temporary, as the bitmap: a killed export leaves nothing the next one does
    // not take over.
    if (!qt::saveBytesReplacing(png, folder.filePath(name), folder.filePath(CopyPrefix() + QStringLiteral("png.new"))))
        return {};
    return folder.filePath(name);
}

void RemoveCopies(const QString& folderPath, const QString& fresh, bool taken, bool takenInPart) {
    QDir folder(folderPath);
    if (!taken) {
        if (!fresh.isEmpty() && !takenInPart)
            folder.remove(QFileInfo(fresh).fileName());
        return;
    }
    const QStringList candidates =
        folder.entryList({CopyPrefix() + QStringLiteral("*.png")}, QDir::Files | QDir::CaseSensitive);
    for (const QString& name : candidates) {
        if (copyName().match(name).hasMatch() && folder.filePath(name) != fresh)
            folder.remove(name);
    }
}

} // namespace dayscape
