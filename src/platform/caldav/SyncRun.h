// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One sync of the notes of a settings file with a collection, as the command and the window run it.

#include "core/Types.h"
#include "platform/CalendarServer.h"
#include "platform/NoteSync.h"
#include "platform/Profile.h"
#include "platform/caldav/Passwords.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <string>

namespace dayscape::caldav {

// The collection's URL from what the user gave, or why it cannot be one: http or https, a host, no
// password (it would end up in the settings file), no query; the path gets its final "/".
// why is in the language of languageCode.
std::optional<QUrl> SyncUrlOf(const QString& text, QString& why, int languageCode = LANG_ENGLISH);

struct SyncRunParts {
    ProfileService& profile; // the settings file's, on the thread the sync runs on
    const ServerEventText& events;
    PasswordSources passwords;
    QString stateFolder; // SyncStateFolder() but in tests
    std::function<void(const SyncProgress&)> progress = {};
    int languageCode = LANG_ENGLISH; // of the messages
};

// Runs one sync with url; a password typed on the terminal that the server took is kept in the
// keyring when one runs.
SyncResult RunSyncWith(const QUrl& url, SyncRunParts parts);

} // namespace dayscape::caldav
