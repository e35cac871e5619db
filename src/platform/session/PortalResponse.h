// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The answer of a desktop portal request: the Response signal of its org.freedesktop.portal.Request
// object, which ends the event loop that waits for it.

#include <QEventLoop>
#include <QObject>
#include <QVariantMap>

namespace dayscape {

// Receives the Request's Response signal. Qt D-Bus delivers signals only to slots named by their
// signature, hence the one string-named slot of the program.
class PortalResponse final : public QObject {
    Q_OBJECT
public:
    explicit PortalResponse(QEventLoop& loop) : m_loop(loop) {}
    bool answered = false;
    uint response = 2;

public Q_SLOTS:
    void onResponse(uint code, const QVariantMap& results);

private:
    QEventLoop& m_loop;
};

} // namespace dayscape
