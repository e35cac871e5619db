// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/caldav/SyncRun.h"

#include "core/MainState.h"
#include "core/Settings.h"
#include "platform/caldav/CaldavClient.h"
#include "platform/caldav/SyncFolder.h"
#include "sync/SyncEngine.h"
#include "sync/SyncMessages.h"

namespace dayscape::caldav {

// Turns what the user typed into a collection URL and runs one sync with it. SyncUrlOf refuses at
// the first rule broken, filling why, and otherwise completes the path, so "/cal" becomes "/cal/".
// RunSyncWith then builds the note store, the client and the sync's files for a single run, hands
// them to RunSync and stores a typed password afterwards.
std::optional<QUrl> SyncUrlOf(const QString& text, QString& why, int languageCode) {
    auto refuse = [&](SyncText reason, std::initializer_list<std::string_view> arguments) {
        why = QString::fromStdString(SyncMessage(languageCode, reason, arguments));
        return std::nullopt;
    };
    QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        // The refused text may hold a password, so it is stripped before it reaches the message.
        return refuse(SyncText::NotAUrl, {url.toDisplayString(QUrl::RemovePassword).toStdString()});
    }
    if (!url.password().isEmpty()) {
        return refuse(SyncText::PasswordInUrl, {url.userName().toStdString(), url.host().toStdString()});
    }
    if (url.hasQuery() || url.hasFragment()) {
        return refuse(SyncText::QueryInUrl, {});
    }
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    return url;
}

SyncResult RunSyncWith(const QUrl& url, SyncRunParts parts) {
    MainState state;
    // Set before settingsFile() is asked for below.
    state.SettingsDir = SettingsDirFrom(parts.profile.windowsDirectory());
    AppointmentStore notes(parts.profile, state);
    CaldavClient client(url, parts.passwords, parts.languageCode);
    // The same text goes to the files and to RunSync, so both know the collection by one spelling.
    const QString urlText = url.toString(QUrl::RemovePassword);
    SyncFolder files(parts.stateFolder, QString::fromStdString(state.settingsFile()), urlText, parts.languageCode);
    SyncResult result =
        RunSync({client, parts.events, notes, files, parts.progress, parts.languageCode}, urlText.toStdString());
    if (const std::optional<Login> typed = client.typedLogin()) {
        QString error;
        // A failed write does not change the sync's result; the password is just not kept.
        Keyring::write(KeyringKey(typed->user, url), typed->password, error);
    }
    return result;
}

} // namespace dayscape::caldav
