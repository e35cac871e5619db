// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session/DBusNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace dayscape::qt {

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
constexpr int CallTimeoutMs = 10000;

QDBusMessage call(const QString& method) { return QDBusMessage::createMethodCall(Service, Path, Service, method); }

// No service on the bus, or one the bus could not start (a daemon installed for another session
// kind, such as an X11 one under Wayland).
bool isMissingService(const QDBusMessage& reply) {
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
           name.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."));
}

// A service that reads markup in bodies would take "<" and "&" of a note for tags; one that does not
// would show the escapes, so they are escaped only for the first kind.
QString bodyFor(const QStringList& capabilities, const std::string& body) {
    const QString text = QString::fromStdString(body);
    return capabilities.contains(QStringLiteral("body-markup")) ? text.toHtmlEscaped() : text;
}

} // namespace

Notifier::Result DBusNotifier::notify(const std::string& summary, const std::string& body, std::string& error) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        error = "no session bus";
        return Result::NoService;
    }
    // Asking first also starts a service the bus knows how to start, and tells when there is none.
    const QDBusMessage capabilities = bus.call(call(QStringLiteral("GetCapabilities")), QDBus::Block, CallTimeoutMs);
    if (capabilities.type() != QDBusMessage::ReplyMessage && isMissingService(capabilities)) {
        error = capabilities.errorMessage().toStdString();
        return Result::NoService;
    }
    const QStringList known = capabilities.arguments().value(0).toStringList();
    QDBusMessage message = call(QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), m_desktopEntry}};
    message << QStringLiteral("Dayscape") << 0u << m_desktopEntry << QString::fromStdString(summary)
            << bodyFor(known, body) << QStringList() << hints << -1;
    const QDBusMessage reply = bus.call(message, QDBus::Block, CallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        error = reply.errorMessage().toStdString();
        return isMissingService(reply) ? Result::NoService : Result::Failed;
    }
    return Result::Sent;
}

} // namespace dayscape::qt
