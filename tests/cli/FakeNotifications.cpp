// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the desktop's notification service on a private session bus: it takes the name
// org.freedesktop.Notifications, answers GetCapabilities with the capabilities given, and writes
// each Notify call it receives to a file, one argument a line, so a test can read what was shown.
// Usage: fake_notifications LOG CAPABILITY,...

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

// Answers notification calls from Qt's event loop with one object exported on the session bus. The
// command line supplies the log path and the capability list, which the object keeps for the whole
// run. Each Notify call appends a record closed by an "end" line and returns a fresh id. Calls are
// dispatched only once main has exported the object, claimed the name and entered exec().
class FakeNotifications final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    FakeNotifications(QString log, QStringList capabilities)
        : m_log(std::move(log)), m_capabilities(std::move(capabilities)) {}

public Q_SLOTS:
    QStringList GetCapabilities() { return m_capabilities; }
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout) {
        // The file is local to the call, so it is flushed and closed before Qt sends the reply: a
        // client that has its id can already find the record. If the file cannot be opened, the id
        // is returned without a record.
        QFile log(m_log);
        if (log.open(QIODevice::Append)) {
            const QStringList lines{QStringLiteral("app=") + appName,
                                    QStringLiteral("replaces=") + QString::number(replacesId),
                                    QStringLiteral("icon=") + appIcon,
                                    QStringLiteral("summary=") + summary,
                                    QStringLiteral("body=") + body,
                                    QStringLiteral("actions=") + actions.join(u','),
                                    QStringLiteral("desktop-entry=") +
                                        hints.value(QStringLiteral("desktop-entry")).toString(),
                                    QStringLiteral("timeout=") + QString::number(expireTimeout),
                                    QStringLiteral("end")};
            // A summary or body may hold line breaks of its own, so a reader needs the "end" line
            // to find where a record stops.
            log.write((lines.join(u'\n') + u'\n').toUtf8());
        }
        // Ids start at 1, because 0 means "replaces nothing" in the notification protocol. A call
        // that replaces another also gets a new id.
        return ++m_id;
    }

private:
    QString m_log;
    QStringList m_capabilities;
    uint m_id = 0;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: fake_notifications LOG CAPABILITY,...\n", stderr);
        return 2;
    }
    FakeNotifications service(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]).split(u','));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object goes first, so a client that waits for the name to appear finds it ready to
    // answer.
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fputs("fake_notifications: cannot take the service name\n", stderr);
        return 1;
    }
    return QCoreApplication::exec();
}

#include "FakeNotifications.moc"
