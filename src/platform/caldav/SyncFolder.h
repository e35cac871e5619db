// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sync's own files: the pairing of each URL in the state folder ($XDG_STATE_HOME/dayscape,
// ~/.local/state/dayscape by default), each replaced whole through a temporary file and a rename, and
// the server texts a merge could not keep, beside the settings file.

#include "sync/SyncEngine.h"

#include <QString>

namespace dayscape::caldav {

// $XDG_STATE_HOME/dayscape when XDG_STATE_HOME is an absolute path, else $HOME/.local/state/dayscape.
QString SyncStateFolder();

class SyncFolder final : public SyncFiles {
public:
    // stateFolder: where the pairings live; asideFile: where the texts a merge could not keep go.
    SyncFolder(QString stateFolder, QString asideFile, QString url)
        : m_stateFolder(std::move(stateFolder)), m_asideFile(std::move(asideFile)), m_url(std::move(url)) {}

    // The pairing's file of url: one per URL, named after a hash of it.
    static QString stateFileOf(const QString& folder, const QString& url);

    std::optional<SyncState> load(const std::string& url) override;
    bool save(const SyncState& state, std::string& error) override;
    std::string putAside(Date day, const std::string& text, std::string& error) override;

    // The name of the file the texts a merge could not keep go to, beside the settings file.
    static constexpr const char* AsideFileName = "Orbe-sync-kept.txt";

private:
    QString m_stateFolder;
    QString m_asideFile;
    QString m_url;
};

} // namespace dayscape::caldav
