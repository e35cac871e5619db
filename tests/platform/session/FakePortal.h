// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private D-Bus daemon with a fake desktop portal on it, each on threads of their own, so the code
// under test may block the test's thread while it waits for the portal.

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QMutex>
#include <QObject>
#include <QProcess>
#include <QThread>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace dayscape::test {

// A bus of its own: no service is started on demand, and nothing of the user's session is touched.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    // "" when dbus-daemon could not be started.
    const QString& address() const { return m_address; }

private:
    QString m_configFile;
    QProcess m_daemon;
    QString m_address;
};

// What the portal was given, and how it answers.
struct PortalCall {
    QString parentWindow;
    QVariantMap options;
    QByteArray picture; // read through the descriptor it was handed
};

class FakeWallpaperPortal final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Wallpaper")
public:
    // response: the code of the Request's Response signal; nothing: the portal never answers.
    FakeWallpaperPortal(const QString& busAddress, std::optional<uint> response);
    ~FakeWallpaperPortal() override;
    bool registered() const { return m_registered; }
    std::vector<PortalCall> calls() const;

public Q_SLOTS:
    QDBusObjectPath SetWallpaperFile(const QString& parentWindow, const QDBusUnixFileDescriptor& picture,
                                     const QVariantMap& options, const QDBusMessage& message);

private:
    QString m_connectionName;
    std::optional<uint> m_response;
    QThread m_thread;
    bool m_registered = false;
    mutable QMutex m_mutex;
    std::vector<PortalCall> m_calls;
};

} // namespace dayscape::test
