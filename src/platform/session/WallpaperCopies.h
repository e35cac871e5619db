// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PNG copies of the bitmap that the desktops are handed: each under a new name, since they keep
// a picture by its name and ignore a setting that did not change, and removed once another is shown.

#include <QByteArray>
#include <QString>

namespace dayscape {

// "Orbe-": what the names of the copies begin with.
QString CopyPrefix();

// The PNG bytes under a name not used before, in the folder of bitmap; "" when they could not be
// written.
QString FreshPngCopy(const QString& bitmap, const QByteArray& png);

// After a desktop took the new copy the older ones go; when it did not, the one it shows stays and
// only the new copy goes. When it took the copy for one of its styles only, each style may show a
// copy of its own: all stay.
void RemoveCopies(const QString& folderPath, const QString& fresh, bool taken, bool takenInPart);

} // namespace dayscape
