// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --sync [URL | off]: one two-way sync of the notes with a CalDAV calendar, then exit. A URL given is
// stored first (SyncUrl) and used from then on, by the window too; "off" forgets it.

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <string>

namespace dayscape {

inline QCommandLineOption SyncOption() {
    return QCommandLineOption(QStringLiteral("sync"),
                              QStringLiteral("Sync the notes both ways with the CalDAV calendar URL given (stored "
                                             "from then on) or stored; 'off' stops syncing. Exit."));
}

// 0 synced, 1 failed (one line on standard error says why), 2 the command was given wrong.
int RunSyncCommand(const QCommandLineParser& parser, const std::string& configDir);

} // namespace dayscape
