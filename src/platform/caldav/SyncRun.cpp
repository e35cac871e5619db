// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/caldav/SyncRun.h"

#include "core/MainState.h"
#include "core/Settings.h"
#include "platform/caldav/CaldavClient.h"
#include "platform/caldav/SyncFolder.h"
#include "sync/SyncEngine.h"

namespace dayscape::caldav {

std::optional<QUrl> SyncUrlOf(const QString& text, QString& why) {
    QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        why = QStringLiteral("'%1' is no calendar URL: write it http(s)://[user@]host[:port]/path/to/calendar/")
                  .arg(url.toDisplayString(QUrl::RemovePassword));
        return std::nullopt;
    }
    if (!url.password().isEmpty()) {
        why = QStringLiteral("the URL holds a password, which Dayscape does not keep in its settings: give the URL "
                             "without it (https://%1@%2/...), and the password when asked or in ~/.netrc")
                  .arg(url.userName(), url.host());
        return std::nullopt;
    }
    if (url.hasQuery() || url.hasFragment()) {
        why = QStringLiteral("the calendar URL may not have a query or a fragment ('?' or '#')");
        return std::nullopt;
    }
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    return url;
}

SyncResult RunSyncWith(const QUrl& url, SyncRunParts parts) {
    MainState state;
    state.SettingsDir = SettingsDirFrom(parts.profile.windowsDirectory());
    AppointmentStore notes(parts.profile, state);
    CaldavClient client(url, parts.passwords);
    const QString urlText = url.toString(QUrl::RemovePassword);
    SyncFolder files(parts.stateFolder, QString::fromStdString(state.settingsFile()), urlText);
    SyncResult result = RunSync({client, parts.events, notes, files, parts.progress}, urlText.toStdString());
    if (const std::optional<Login> typed = client.typedLogin()) {
        QString error;
        Keyring::write(KeyringKey(typed->user, url), typed->password, error);
    }
    return result;
}

} // namespace dayscape::caldav
