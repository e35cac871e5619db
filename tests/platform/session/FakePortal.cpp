// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakePortal.h"

#include <QDBusObjectPath>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace dayscape::test {

// Runs a throwaway dbus-daemon and plays the wallpaper portal on it. A PrivateBus comes first, and
// its address goes to FakeWallpaperPortal, which must be gone before the daemon is killed. The
// portal object lives on its own thread, where the slot records each call, replies with a request
// path and then may send the Response signal. Tests read the record from their own thread, so a
// mutex guards it.
PrivateBus::PrivateBus() {
    // The tests give PATH to their fake tools.
    const QString daemon = QStandardPaths::findExecutable(
        QStringLiteral("dbus-daemon"),
        {QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    if (daemon.isEmpty())
        return;
    QTemporaryFile config;
    // The daemon opens the file by name, so its removal is left to the destructor, through
    // m_configFile.
    config.setAutoRemove(false);
    if (!config.open())
        return;
    // No service folders: a call to a name nobody owns fails at once instead of starting a portal.
    config.write("<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>"
                 "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    m_configFile = config.fileName();
    // Closing flushes the text before the daemon reads it.
    config.close();
    m_daemon.start(daemon, {QStringLiteral("--config-file=") + m_configFile, QStringLiteral("--nofork"),
                            QStringLiteral("--print-address")});
    if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(5000))
        return;
    m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
}

PrivateBus::~PrivateBus() {
    m_daemon.kill();
    m_daemon.waitForFinished(5000);
    if (!m_configFile.isEmpty())
        QFile::remove(m_configFile);
}

FakeWallpaperPortal::FakeWallpaperPortal(const QString& busAddress, std::optional<uint> response)
    : m_connectionName(QStringLiteral("fake-portal")), m_response(response) {
    m_thread.start();
    // Calls are delivered in the thread the object lives in, so this comes before registration.
    // The object is registered before the name, so whoever sees the name finds it.
    moveToThread(&m_thread);
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, m_connectionName);
    m_registered =
        bus.isConnected() &&
        bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this, QDBusConnection::ExportAllSlots) &&
        bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

FakeWallpaperPortal::~FakeWallpaperPortal() {
    // Drops the connection name too, so a later portal connects afresh instead of getting this
    // connection back.
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_thread.quit();
    m_thread.wait();
}

std::vector<PortalCall> FakeWallpaperPortal::calls() const {
    QMutexLocker lock(&m_mutex);
    return m_calls;
}

QDBusObjectPath FakeWallpaperPortal::SetWallpaperFile(const QString& parentWindow,
                                                      const QDBusUnixFileDescriptor& picture,
                                                      const QVariantMap& options, const QDBusMessage& message) {
    PortalCall call{parentWindow, options, {}};
    QFile file;
    // Opening by descriptor leaves its ownership with picture; an invalid one is recorded as empty
    // bytes.
    if (picture.isValid() && file.open(picture.fileDescriptor(), QIODevice::ReadOnly))
        call.picture = file.readAll();
    {
        QMutexLocker lock(&m_mutex);
        m_calls.push_back(call);
    }
    // The request's path as the portal documents it, from the caller's name and its token.
    QString sender = message.service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    // Caller ":1.42" with token "t1" gives a path ending in request/1_42/t1.
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') +
                         options.value(QStringLiteral("handle_token")).toString();
    // A real portal answers later, on the request object: the reply goes first.
    QDBusConnection bus(m_connectionName);
    // Stops Qt from sending the empty path returned below as a second reply.
    message.setDelayedReply(true);
    bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
    if (m_response) {
        QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                         QStringLiteral("Response"));
        signal << *m_response << QVariantMap();
        bus.send(signal);
    }
    return {};
}

} // namespace dayscape::test
