// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sync's own files: the pairing of each URL in the state folder ($XDG_STATE_HOME/dayscape,
// ~/.local/state/dayscape by default), each replaced whole through a temporary file and a rename, and
// the server texts a merge could not keep, beside the settings file.

#include "core/Types.h"
#include "sync/SyncEngine.h"

#include <QString>

namespace dayscape::caldav {

// $XDG_STATE_HOME/dayscape when XDG_STATE_HOME is an absolute path, else $HOME/.local/state/dayscape.
QString SyncStateFolder();

class SyncFolder final : public SyncFiles {
public:
    // stateFolder: where the pairings live; settingsFile: the Orbe.INI synced, beside which the texts
    // a merge could not keep go.
    SyncFolder(QString stateFolder, const QString& settingsFile, QString url, int languageCode = LANG_ENGLISH);

    // The pairing's file of the notes of settingsFile with url: one per URL for each settings file
    // (several --config-dir folders can sync with one calendar), named after a hash of both.
    static QString stateFileOf(const QString& folder, const QString& settingsFile, const QString& url);

    std::optional<SyncState> load(const std::string& url) override;
    bool save(const SyncState& state, std::string& error) override;
    std::string putAside(Date day, const std::string& text, std::string& error) override;

    // The name of the file the texts a merge could not keep go to, beside the settings file.
    static constexpr const char* AsideFileName = "Orbe-sync-kept.txt";

private:
    QString m_stateFolder;
    QString m_settingsFile;
    QString m_asideFile;
    QString m_url;
    int m_language;
};

} // namespace dayscape::caldav
