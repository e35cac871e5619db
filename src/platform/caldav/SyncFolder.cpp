// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/caldav/SyncFolder.h"

#include "appointments/NoteCommands.h"
#include "sync/SyncMessages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace dayscape::caldav {

// Keeps what a sync must remember between runs in files: a pairing for each settings file and URL,
// and an append-only file of server texts put aside. load and save both find the pairing through
// stateFileOf, so the URL passed to load and the one in the saved state must be spelled alike. The
// constructor's URL only labels the texts put aside.
QString SyncStateFolder() {
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (QDir::isAbsolutePath(state))
        return state + QStringLiteral("/dayscape");
    return qEnvironmentVariable("HOME") + QStringLiteral("/.local/state/dayscape");
}

// The path is made absolute because it goes into the pairing's hash: a relative spelling from
// another working folder would name another file. m_asideFile is built from m_settingsFile, which
// must therefore stay declared before it.
SyncFolder::SyncFolder(QString stateFolder, const QString& settingsFile, QString url, int languageCode)
    : m_stateFolder(std::move(stateFolder)), m_settingsFile(QFileInfo(settingsFile).absoluteFilePath()),
      m_asideFile(QFileInfo(m_settingsFile).absolutePath() + QLatin1Char('/') + QString::fromLatin1(AsideFileName)),
      m_url(std::move(url)), m_language(languageCode) {}

QString SyncFolder::stateFileOf(const QString& folder, const QString& settingsFile, const QString& url) {
    // The line break keeps the two parts apart, so "a" with "bc" and "ab" with "c" hash
    // differently. Changing this key or the 24 hex digits kept (96 bits) orphans every pairing
    // already stored.
    const QByteArray key = settingsFile.toUtf8() + '\n' + url.toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24);
    return folder + QStringLiteral("/sync-") + QString::fromLatin1(hash) + QStringLiteral(".state");
}

std::optional<SyncState> SyncFolder::load(const std::string& url) {
    QFile file(stateFileOf(m_stateFolder, m_settingsFile, QString::fromStdString(url)));
    // A file that cannot be opened, as before the first sync, counts as no pairing.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    return ReadSyncState(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

bool SyncFolder::save(const SyncState& state, std::string& error) {
    if (!QDir().mkpath(m_stateFolder)) {
        error = "cannot make the folder " + m_stateFolder.toStdString();
        return false;
    }
    const std::string text = WriteSyncState(state);
    // Written beside the old pairing and renamed over it: a crash leaves the old pairing or the new.
    QSaveFile file(stateFileOf(m_stateFolder, m_settingsFile, QString::fromStdString(state.url)));
    // A short write counts as a failure. Returning without a commit makes QSaveFile discard its
    // temporary file.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        error = file.fileName().toStdString() + ": " + file.errorString().toStdString();
        return false;
    }
    return true;
}

std::string SyncFolder::putAside(Date day, const std::string& text, std::string& error) {
    QFile file(m_asideFile);
    const std::string entry = IsoDate(day) + ", the server's text (" + m_url.toStdString() + "):\n" + text + "\n\n";
    // flush hands Qt's buffer to the system and fsync then forces it to disk, in that order. The
    // path is returned only after both, so a non-empty result means the text was kept, and an
    // empty one that error says why not.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) ||
        file.write(entry.data(), static_cast<qint64>(entry.size())) != static_cast<qint64>(entry.size()) ||
        !file.flush() || fsync(file.handle()) != 0) {
        error = SyncMessage(m_language, SyncText::AsideNotKept,
                            {IsoDate(day), m_asideFile.toStdString(), file.errorString().toStdString()});
        return {};
    }
    return m_asideFile.toStdString();
}

} // namespace dayscape::caldav
