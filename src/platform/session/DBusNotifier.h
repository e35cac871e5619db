// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Notifications through org.freedesktop.Notifications on the session bus, which every Linux desktop
// (and notification daemons such as dunst or mako) provides.

#include "platform/Notifier.h"

#include <QString>

namespace dayscape::qt {

class DBusNotifier final : public Notifier {
public:
    // desktopEntry: the application id, so the desktop shows the program's name and icon.
    explicit DBusNotifier(QString desktopEntry) : m_desktopEntry(std::move(desktopEntry)) {}
    Result notify(const std::string& summary, const std::string& body, std::string& error) override;

private:
    QString m_desktopEntry;
};

} // namespace dayscape::qt
