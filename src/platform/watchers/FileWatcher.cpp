// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/watchers/FileWatcher.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace dayscape::qt {

// Calls back once when the file's stamp differs from the last one seen. Each notice from the
// watcher restarts the settle timer; when it runs out, settled() renews the watches and compares
// stamps. A failed stat gives an empty stamp, so a file that appears or goes counts as changed
// too.
std::optional<FileStamp> FileWatcher::stampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileStamp::of(st);
}

FileWatcher::FileWatcher(QString path, std::function<void()> changed, int settleMs)
    : m_path(QFileInfo(path).absoluteFilePath()), m_changed(std::move(changed)), m_last(stampOf(m_path)) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMs);
    connect(&m_settle, &QTimer::timeout, this, &FileWatcher::settled);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
    arm();
}

void FileWatcher::arm() {
    QString folder = QFileInfo(m_path).absolutePath();
    // The root is its own parent, so without the second test a root that is no folder would loop
    // for ever.
    while (!QFileInfo(folder).isDir() && folder != QDir::rootPath())
        folder = QFileInfo(folder).absolutePath();
    QStringList wanted{folder};
    if (QFileInfo::exists(m_path))
        wanted << m_path;
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    for (const QString& old : watched) {
        if (!wanted.contains(old))
            m_watcher.removePath(old);
    }
    for (const QString& path : wanted) {
        // A file replaced by a rename is a new file: the old watch went with the old one.
        if (!watched.contains(path) || path == m_path) {
            // Removed first, since addPath takes no path the watcher still holds.
            m_watcher.removePath(path);
            m_watcher.addPath(path);
        }
    }
}

void FileWatcher::settled() {
    // Renewed before the stat, so a change made after it still raises a notice.
    arm();
    const std::optional<FileStamp> now = stampOf(m_path);
    if (now == m_last)
        return;
    m_last = now;
    m_changed();
}

} // namespace dayscape::qt
