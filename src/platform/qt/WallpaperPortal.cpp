/*
 * Asks the desktop portal over D-Bus to set a picture as the desktop background, and turns
 * whatever comes back into one PortalAnswer. The public call opens the picture and hands its
 * descriptor to a worker thread, which makes a private bus connection, subscribes to the request's
 * Response signal, sends the call and then runs an event loop until the signal or the time limit
 * ends it. One deadline is shared by the method call and the wait for the signal. The caller
 * blocks until the worker is done.
 */
#include "platform/qt/WallpaperPortal.h"

#include "platform/qt/PortalResponse.h"

#include <QAtomicInt>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QVariantMap>

#include <algorithm>
#include <memory>

namespace dayscape {

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// An expired deadline reports 0 ms left, which becomes 1, so later waits stay short but valid.
int millisecondsLeft(const QDeadlineTimer& deadline) { return int(std::max<qint64>(deadline.remainingTime(), 1)); }

// The request object's path, known before the call so the answer cannot come before we listen.
QString requestPath(const QDBusConnection& bus, const QString& token) {
    // The portal derives the path from the caller's unique name without its colon, dots turned
    // into underscores: ":1.42" gives ".../request/1_42/" plus the token.
    QString sender = bus.baseService();
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return PortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

bool listen(QDBusConnection& bus, const QString& path, PortalResponse& catcher) {
    return bus.connect(PortalService, path, RequestInterface, QStringLiteral("Response"), &catcher,
                       SLOT(onResponse(uint, QVariantMap)));
}

PortalAnswer askOnOwnConnection(const QString& busAddress, int fd, const QDeadlineTimer& deadline) {
    static QAtomicInt connections;
    // connectToBus returns the existing connection when a name is already in use, so the counter
    // gives each call a name of its own.
    const QString name = QStringLiteral("dayscape-portal-%1").arg(connections.fetchAndAddRelaxed(1));
    QDBusConnection bus = busAddress.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                                               : QDBusConnection::connectToBus(busAddress, name);
    // Drops the named connection on every return path. It is declared before the loop and the
    // catcher, so it runs after both are destroyed.
    struct Disconnect {
        QString name;
        ~Disconnect() { QDBusConnection::disconnectFromBus(name); }
    } disconnect{name};
    if (!bus.isConnected())
        return PortalAnswer::NoPortal;

    QEventLoop loop;
    PortalResponse catcher(loop);
    const QString token = QStringLiteral("dayscape%1").arg(QRandomGenerator::global()->generate());
    const QString expected = requestPath(bus, token);
    listen(bus, expected, catcher);

    QDBusMessage call =
        QDBusMessage::createMethodCall(PortalService, PortalPath, QStringLiteral("org.freedesktop.portal.Wallpaper"),
                                       QStringLiteral("SetWallpaperFile"));
    const QVariantMap options{{QStringLiteral("show-preview"), false},
                              {QStringLiteral("set-on"), QStringLiteral("background")},
                              {QStringLiteral("handle_token"), token}};
    call << QString() << QVariant::fromValue(QDBusUnixFileDescriptor(fd)) << options;
    const QDBusMessage reply = bus.call(call, QDBus::Block, millisecondsLeft(deadline));
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // Errors for a missing service, interface, method or object mean that there is no
        // wallpaper portal here; timeouts stay apart from them, and any other error counts as a
        // refusal.
        switch (QDBusError(reply).type()) {
        case QDBusError::NoReply:
        case QDBusError::Timeout:
        case QDBusError::TimedOut: return PortalAnswer::NoAnswer;
        case QDBusError::ServiceUnknown:
        case QDBusError::UnknownInterface:
        case QDBusError::UnknownMethod:
        case QDBusError::UnknownObject: return PortalAnswer::NoPortal;
        default: return PortalAnswer::Refused;
        }
    }
    // Portals older than handle_token choose the path themselves.
    const QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
    // A reply without a handle gives an empty path, and the first subscription then stands alone.
    if (!handle.isEmpty() && handle != expected)
        listen(bus, handle, catcher);

    QTimer::singleShot(millisecondsLeft(deadline), &loop, &QEventLoop::quit);
    loop.exec();
    if (!catcher.answered)
        return PortalAnswer::NoAnswer;
    // Response code 0 is success; other codes mean the request was cancelled or ended otherwise.
    return catcher.response == 0 ? PortalAnswer::Done : PortalAnswer::Refused;
}

} // namespace

WallpaperPortal::WallpaperPortal(QString busAddress, bool preferred)
    : m_busAddress(std::move(busAddress)), m_preferred(preferred) {}

WallpaperPortal WallpaperPortal::forThisSession() {
    // Flatpak puts this file at the root of its sandboxes, so the portal is preferred just there.
    return WallpaperPortal({}, QFileInfo::exists(QStringLiteral("/.flatpak-info")));
}

PortalAnswer WallpaperPortal::setWallpaper(const QString& picture, std::chrono::milliseconds timeout) const {
    // The portal reads the picture through the descriptor: a sandbox's paths mean nothing outside it.
    QFile file(picture);
    if (!file.open(QIODevice::ReadOnly))
        return PortalAnswer::Refused;
    const QDeadlineTimer deadline(std::max<qint64>(timeout.count(), 1)); // a negative one waits for ever
    PortalAnswer answer = PortalAnswer::NoAnswer;
    const int fd = file.handle();
    // The lambda borrows the answer, the deadline and the open file's descriptor by reference or
    // number; waiting for the thread before returning keeps all of them alive while it runs.
    std::unique_ptr<QThread> thread(QThread::create([&] { answer = askOnOwnConnection(m_busAddress, fd, deadline); }));
    thread->start();
    thread->wait();
    return answer;
}

} // namespace dayscape
