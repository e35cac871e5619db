/*
 * Sends one desktop notification over the session bus and reports whether it was sent, failed or
 * found no service. Before the message goes out, the service is asked whether it reads markup in
 * bodies, so one notify() makes two blocking calls and can wait up to twice the timeout.
 */
#include "platform/qt/DBusNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>
#include <QVariantMap>

namespace dayscape::qt {

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
constexpr int CallTimeoutMs = 10000;

QDBusMessage call(const QString& method) { return QDBusMessage::createMethodCall(Service, Path, Service, method); }

bool isMissingService(const QDBusMessage& reply) {
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

// A service that reads markup in bodies would take "<" and "&" of a note for tags; one that does not
// would show the escapes, so they are escaped only for the first kind.
QString bodyFor(QDBusConnection& bus, const std::string& body) {
    const QString text = QString::fromStdString(body);
    // A failed query is not an error here: the body then goes out unescaped and the Notify call
    // that follows decides the result.
    const QDBusReply<QStringList> capabilities =
        bus.call(call(QStringLiteral("GetCapabilities")), QDBus::Block, CallTimeoutMs);
    if (capabilities.isValid() && capabilities.value().contains(QStringLiteral("body-markup")))
        return text.toHtmlEscaped();
    return text;
}

} // namespace

Notifier::Result DBusNotifier::notify(const std::string& summary, const std::string& body, std::string& error) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        error = "no session bus";
        return Result::NoService;
    }
    QDBusMessage message = call(QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), m_desktopEntry}};
    // QtDBus derives the message signature from the C++ types, so order and types must match
    // Notify: the replaced id is unsigned, where 0 replaces nothing, and -1 leaves the display
    // time to the service.
    message << QStringLiteral("Dayscape") << 0u << m_desktopEntry << QString::fromStdString(summary)
            << bodyFor(bus, body) << QStringList() << hints << -1;
    const QDBusMessage reply = bus.call(message, QDBus::Block, CallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        error = reply.errorMessage().toStdString();
        // A timeout or any other error counts as Failed.
        return isMissingService(reply) ? Result::NoService : Result::Failed;
    }
    return Result::Sent;
}

} // namespace dayscape::qt
