// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells when one file changes on disk, however it changes: written in place, replaced by a rename
// (as every safe save does, this program's own included), removed, or made for the first time.
// The file is watched together with its folder, since a rename leaves a watch on the old file
// blind; changes that come in a burst are told once, after they settle.

#include "platform/FileStamp.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace dayscape::qt {

class FileWatcher final : public QObject {
public:
    FileWatcher(QString path, std::function<void()> changed, int settleMs = 150);

private:
    // The file as it is now; nothing while it does not exist.
    static std::optional<FileStamp> stampOf(const QString& path);
    // Watches the file and its folder, or the nearest folder above that exists while they do not.
    void arm();
    void settled();

    QString m_path;
    std::function<void()> m_changed;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    std::optional<FileStamp> m_last;
};

} // namespace dayscape::qt
