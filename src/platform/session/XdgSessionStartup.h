// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The session's start-up on a Linux desktop: autostart entries and user units under
// $XDG_CONFIG_HOME, and the systemd user manager through systemctl --user.

#include "platform/Environment.h"
#include "platform/SessionStartup.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace dayscape {

class XdgSessionStartup final : public SessionStartup {
public:
    // environment gives XDG_CONFIG_HOME, HOME, and what tells a sandbox (FLATPAK_ID, SNAP);
    // sandboxMarker is the file a Flatpak sandbox holds. A user manager that does not answer within
    // timeout is taken as absent, so that a stuck one cannot hold the quit.
    explicit XdgSessionStartup(Environment environment, QString sandboxMarker = QStringLiteral("/.flatpak-info"),
                               std::chrono::milliseconds timeout = std::chrono::seconds(5));

    StartupSession session() override;
    bool read(StartupPlace place, const std::string& name, std::string& text) override;
    bool write(StartupPlace place, const std::string& name, const std::string& text, std::string& error) override;
    bool remove(StartupPlace place, const std::string& name, std::string& error) override;
    bool programExists(const std::string& path) override;
    bool reload(std::string& error) override;
    bool enable(const std::vector<std::string>& units, std::string& error) override;
    bool disable(const std::vector<std::string>& units, std::string& error) override;
    bool launch(const std::vector<std::string>& arguments) override;

    // The folder of place, ending in "/"; empty when neither XDG_CONFIG_HOME nor HOME names one.
    QString folderOf(StartupPlace place) const;

private:
    struct Answer {
        bool answered = false; // systemctl ran to its end
        bool ok = false;       // and succeeded
        QString output;        // its standard output
        QString error;         // why it failed, in one line
    };
    Answer systemctl(const QStringList& arguments) const;
    bool removeLinksTo(const std::vector<std::string>& units, std::string& error) const;

    Environment m_environment;
    QString m_sandboxMarker;
    std::chrono::milliseconds m_timeout;
    std::optional<StartupSession> m_session; // asked once a run
};

} // namespace dayscape
