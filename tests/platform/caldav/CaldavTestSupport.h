// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the CalDAV wing's tests share: one application object, and a server on 127.0.0.1 that answers
// every request with the same canned answer, for the answers a real server gives only when broken.

#include <QByteArray>
#include <QCoreApplication>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <memory>
#include <vector>

namespace dayscape::test {

inline QCoreApplication& coreApp() {
    static int argc = 1;
    static char name[] = "test_platform_caldav";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return *app;
}

// Answers the requests with the answers given, in turn, the last one again for every later request,
// once the request's head and body are in; an empty answer closes the connection instead, as a
// server that breaks mid-way does.
class CannedServer {
public:
    explicit CannedServer(QByteArray answer, QTcpServer* server = nullptr)
        : CannedServer(std::vector<QByteArray>{std::move(answer)}, server) {}
    explicit CannedServer(std::vector<QByteArray> answers, QTcpServer* server = nullptr)
        : m_answers(std::move(answers)), m_server(server ? server : new QTcpServer) {
        coreApp();
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, m_server.get(), [this] {
            while (QTcpSocket* socket = m_server->nextPendingConnection())
                serve(socket);
        });
        m_server->listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_server->serverPort(); }
    const std::vector<QByteArray>& requests() const { return m_requests; }

private:
    void serve(QTcpSocket* socket) {
        auto received = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            received->append(socket->readAll());
            const qsizetype head = received->indexOf("\r\n\r\n");
            if (head < 0)
                return;
            qsizetype length = 0;
            for (const QByteArray& line : received->left(head).split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            if (received->size() < head + 4 + length)
                return;
            m_requests.push_back(*received);
            received->clear();
            const QByteArray& answer = m_answers[std::min(m_requests.size(), m_answers.size()) - 1];
            if (answer.isEmpty()) {
                socket->abort();
                return;
            }
            socket->write(answer);
            socket->disconnectFromHost();
        });
    }

    std::vector<QByteArray> m_answers;
    std::unique_ptr<QTcpServer> m_server;
    std::vector<QByteArray> m_requests;
};

} // namespace dayscape::test
