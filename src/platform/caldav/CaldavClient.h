// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A calendar collection over CalDAV with Qt Network: every request on one QNetworkAccessManager, so
// that they share one kept-alive connection; each call waits for its answer in a local event loop,
// on the thread that made the client.

#include "core/Types.h"
#include "platform/CalendarServer.h"
#include "platform/caldav/Multistatus.h"
#include "platform/caldav/Passwords.h"
#include "sync/SyncMessages.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

#include <functional>
#include <optional>

namespace dayscape::caldav {

class CaldavClient final : public CalendarServer {
public:
    // collection: http(s)://[user@]host[:port]/path/, without a password. A URL that names a user, or
    // a host that ~/.netrc holds a login for, is a server that asks for one: the password is found
    // before the first request and sent with each.
    // languageCode: the language of the messages (core/Types.h).
    CaldavClient(const QUrl& collection, PasswordSources passwords, int languageCode = LANG_ENGLISH);

    bool list(const std::string& syncToken, const std::string& knownCtag, ServerListing& listing,
              ServerFailure& failure) override;
    bool changesSince(const std::string& syncToken, ServerListing& listing, ServerFailure& failure) override;
    bool fetch(const std::vector<std::string>& hrefs, std::vector<ServerFetched>& fetched,
               ServerFailure& failure) override;
    bool put(const std::string& href, const std::string& text, const std::string& etag, std::string& newEtag,
             ServerFailure& failure) override;
    bool remove(const std::string& href, const std::string& etag, ServerFailure& failure) override;
    std::string hrefOf(const std::string& name) const override;
    int requests() const override { return m_requests; }

    // The login that the server took, typed on the terminal: to be kept in the keyring.
    std::optional<Login> typedLogin() const {
        return m_login && m_login->source == Login::Source::Terminal && m_loginTaken ? m_login : std::nullopt;
    }

    // Seconds without any byte from the server after which a request is given up.
    static constexpr int TransferTimeoutMs = 60000;

private:
    struct Answer {
        int status = 0;
        QByteArray body;
        QByteArray etag;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QString errorText;
        QUrl redirect;
    };
    using Headers = std::vector<std::pair<QByteArray, QByteArray>>;

    Answer send(const QByteArray& verb, const QUrl& url, const Headers& headers, const QByteArray& body);
    QNetworkReply* start(const QByteArray& verb, const QUrl& url, const Headers& headers, const QByteArray& body);
    // Fails with the message for an answer that is no success; true for a 2xx.
    bool succeeded(const Answer& answer, const QByteArray& verb, ServerFailure& failure);
    std::optional<Multistatus> multistatus(const Answer& answer, const QUrl& url, ServerFailure& failure);
    std::optional<DavResponse> collectionProperties(const QUrl& url, bool& missing, ServerFailure& failure);
    bool listWhole(const std::string& knownCtag, ServerListing& listing, ServerFailure& failure);
    bool syncCollection(const QString& token, bool withData, ServerListing& listing, ServerFailure& failure,
                        bool& tokenRefused);
    QUrl urlOf(const std::string& href) const;
    QString where() const;
    std::string message(SyncText text, std::initializer_list<QString> arguments) const;
    QString sourceName(Login::Source source) const;

    QUrl m_collection;
    PasswordSources m_passwords;
    QNetworkAccessManager m_network;
    std::optional<Login> m_login;
    bool m_loginLooked = false;
    bool m_loginTaken = false;
    int m_requests = 0;
    int m_language;
};

} // namespace dayscape::caldav
