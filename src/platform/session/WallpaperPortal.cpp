// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session/WallpaperPortal.h"

#include "platform/session/BusProbe.h"
#include "platform/session/PortalResponse.h"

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

// Added to what is left of the deadline while waiting for the thread, so one whose own calls time
// out right at the deadline can still store its answer: with 2000 ms left, the wait lasts up to
// 2500.
constexpr qint64 GraceMilliseconds = 500;

// Never below 1: a deadline that has passed leaves 0, which becomes 1 ms, so every later step
// still gets a short, finite timeout.
int millisecondsLeft(const QDeadlineTimer& deadline) { return int(std::max<qint64>(deadline.remainingTime(), 1)); }

// The request object's path, known before the call so the answer cannot come before we listen.
QString requestPath(const QDBusConnection& bus, const QString& token) {
    // The portal builds the same path from the caller's unique bus name, without its colon and
    // with dots as underscores: ":1.42" and token "dayscape7" give
    // /org/freedesktop/portal/desktop/request/1_42/dayscape7.
    QString sender = bus.baseService();
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return PortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

bool listen(QDBusConnection& bus, const QString& path, PortalResponse& catcher) {
    return bus.connect(PortalService, path, RequestInterface, QStringLiteral("Response"), &catcher,
                       SLOT(onResponse(uint, QVariantMap)));
}

PortalAnswer askOnOwnConnection(const QString& busAddress, const QDBusUnixFileDescriptor& picture,
                                const QDeadlineTimer& deadline) {
    // Qt keeps connections by name for the whole process, and a thread left behind by an earlier
    // call may still hold its own, so each call takes a new number.
    static QAtomicInt connections;
    const QString name = QStringLiteral("dayscape-portal-%1").arg(connections.fetchAndAddRelaxed(1));
    const QString address = busAddress.isEmpty() ? SessionBusAddress() : busAddress;
    if (address.isEmpty())
        return PortalAnswer::NoPortal;
    // Asked first, with a time limit, because connectToBus() below takes none. Unknown goes on
    // like Answers and leaves the verdict to the connection itself.
    switch (ProbeBus(address, millisecondsLeft(deadline))) {
    case BusState::Absent: return PortalAnswer::NoPortal;
    case BusState::Silent: return PortalAnswer::NoAnswer;
    case BusState::Answers:
    case BusState::Unknown: break;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(address, name);
    // Takes the name out of Qt's list on every return below; the connection can close once bus,
    // which still refers to it, is gone too.
    struct Disconnect {
        QString name;
        ~Disconnect() { QDBusConnection::disconnectFromBus(name); }
    } disconnect{name};
    if (!bus.isConnected())
        return PortalAnswer::NoPortal;

    // The catcher lives in this thread, so a Response that arrives during the blocking call waits
    // in the thread's queue until loop.exec() delivers it.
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
    // The empty string is the parent window: there is none to attach a dialog to.
    call << QString() << QVariant::fromValue(picture) << options;
    // The reply only names the request object; whether the wallpaper was set comes later, in its
    // Response signal.
    const QDBusMessage reply = bus.call(call, QDBus::Block, millisecondsLeft(deadline));
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // Silence and a missing portal are told apart from a portal that turned the call down,
        // such as with an access error, which falls to the default.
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
    // The same path is not connected twice. A reply without a handle gives an empty path, and the
    // expected one stays in use.
    if (!handle.isEmpty() && handle != expected)
        listen(bus, handle, catcher);

    QTimer::singleShot(millisecondsLeft(deadline), &loop, &QEventLoop::quit);
    loop.exec();
    if (!catcher.answered)
        return PortalAnswer::NoAnswer;
    // 0 is success; a cancelled request (1) and one that ended otherwise (2) both become Refused.
    return catcher.response == 0 ? PortalAnswer::Done : PortalAnswer::Refused;
}

} // namespace

WallpaperPortal::WallpaperPortal(QString busAddress, bool preferred)
    : m_busAddress(std::move(busAddress)), m_preferred(preferred) {}

WallpaperPortal WallpaperPortal::forThisSession() {
    return WallpaperPortal({}, QFileInfo::exists(QStringLiteral("/.flatpak-info")));
}

// A picture that cannot be opened is Refused before any bus is touched. One deadline covers the
// probe, the call and the wait for the signal, so a slow step leaves less time for the next.
PortalAnswer WallpaperPortal::setWallpaper(const QString& picture, std::chrono::milliseconds timeout) const {
    // The portal reads the picture through the descriptor: a sandbox's paths mean nothing outside it.
    QFile file(picture);
    if (!file.open(QIODevice::ReadOnly))
        return PortalAnswer::Refused;
    const QDeadlineTimer deadline(std::max<qint64>(timeout.count(), 1)); // a negative one waits for ever
    // Shared with the thread, which may outlive this call (see below); the descriptor is its own copy.
    struct Request {
        QString busAddress;
        QDBusUnixFileDescriptor picture;
        QAtomicInt answer{int(PortalAnswer::NoAnswer)};
    };
    auto request = std::make_shared<Request>();
    request->busAddress = m_busAddress;
    request->picture = QDBusUnixFileDescriptor(file.handle());
    // Request and deadline are captured by value and this is not, so the thread may go on after
    // the WallpaperPortal is destroyed.
    QThread* thread = QThread::create([request, deadline] {
        request->answer.storeRelease(int(askOnOwnConnection(request->busAddress, request->picture, deadline)));
    });
    thread->start();
    // The calls inside have their own timeouts, but connecting to a bus that accepts and never
    // answers blocks in libdbus: then the thread is left to end on its own.
    if (!thread->wait(QDeadlineTimer(deadline.remainingTime() + GraceMilliseconds))) {
        // Destroying a QThread that still runs ends the program, so its deletion waits for
        // finished.
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        return PortalAnswer::NoAnswer;
    }
    delete thread;
    return PortalAnswer(request->answer.loadAcquire());
}

// Looks only at names and the socket file, such as /run/user/1000/bus, and connects to nothing:
// true does not promise a portal.
bool WallpaperPortal::mayAnswer() const {
    if (!m_busAddress.isEmpty() || !qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").isEmpty())
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

} // namespace dayscape
