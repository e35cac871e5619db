// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/caldav/CaldavClient.h"
#include "platform/caldav/Multistatus.h"
#include "platform/caldav/Passwords.h"
#include "platform/caldav/SyncRun.h"

#include "CaldavTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dayscape::caldav {
namespace {

using test::CannedServer;

QByteArray answer(const QByteArray& statusLine, const QByteArray& headers = {}, const QByteArray& body = {}) {
    return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

PasswordSources noPasswords() { return PasswordSources{QString(), {}, false}; }

TEST(Multistatus, TheAnswersOfBothServersAreRead) {
    // A sync-collection answer: a change, a removal, the new token; hrefs percent-encoded.
    const QByteArray report = R"(<?xml version="1.0"?>
<multistatus xmlns="DAV:"><response><href>/alice/notes/20270105%40dayscape.ics</href>
<propstat><prop><getetag>"e1"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response>
<response><href>/alice/notes/gone.ics</href><status>HTTP/1.1 404 Not Found</status></response>
<sync-token>http://radicale.org/ns/sync/abc</sync-token></multistatus>)";
    const QUrl base(QStringLiteral("http://127.0.0.1:5232/alice/notes/"));
    std::optional<Multistatus> read = ReadMultistatus(report, base);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->responses.size(), 2u);
    EXPECT_EQ(read->responses[0].href, QStringLiteral("/alice/notes/20270105@dayscape.ics"));
    EXPECT_EQ(read->responses[0].etag, QStringLiteral("\"e1\""));
    EXPECT_EQ(read->responses[1].status, 404);
    EXPECT_EQ(read->syncToken, QStringLiteral("http://radicale.org/ns/sync/abc"));

    // A collection's properties, those it lacks in a propstat of their own; prefixes of any name.
    const QByteArray propfind = R"(<ns0:multistatus xmlns:ns0="DAV:" xmlns:ns1="urn:ietf:params:xml:ns:caldav"
xmlns:ns2="http://calendarserver.org/ns/"><ns0:response><ns0:href>/user/calendars/notes/</ns0:href>
<ns0:propstat><ns0:prop><ns0:resourcetype><ns0:collection/><ns1:calendar/></ns0:resourcetype>
<ns2:getctag>c7</ns2:getctag><ns0:supported-report-set><ns0:supported-report><ns0:report>
<ns0:sync-collection/></ns0:report></ns0:supported-report></ns0:supported-report-set></ns0:prop>
<ns0:status>HTTP/1.1 200 OK</ns0:status></ns0:propstat><ns0:propstat><ns0:prop><ns0:sync-token/></ns0:prop>
<ns0:status>HTTP/1.1 404 Not Found</ns0:status></ns0:propstat></ns0:response></ns0:multistatus>)";
    read = ReadMultistatus(propfind, base);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->responses.size(), 1u);
    EXPECT_EQ(read->responses[0].status, 200);
    EXPECT_TRUE(read->responses[0].isCalendar);
    EXPECT_TRUE(read->responses[0].offersSyncReport);
    EXPECT_EQ(read->responses[0].ctag, QStringLiteral("c7"));
    EXPECT_EQ(read->responses[0].syncToken, QString());

    // A whole URL percent-encoded as the href, for a collection that does not exist.
    const QByteArray missing = R"(<ns0:multistatus xmlns:ns0="DAV:"><ns0:response>
<ns0:href>http%3A//127.0.0.1%3A8080/user/calendars/notes/</ns0:href>
<ns0:status>HTTP/1.1 404 Not Found</ns0:status></ns0:response></ns0:multistatus>)";
    read = ReadMultistatus(missing, base);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->responses.at(0).href, QStringLiteral("/user/calendars/notes/"));
    EXPECT_EQ(read->responses.at(0).status, 404);

    for (const QByteArray& broken :
         {QByteArray("<html>Not here</html>"), QByteArray("<multistatus xmlns=\"DAV:\">"), QByteArray()})
        EXPECT_FALSE(ReadMultistatus(broken, base)) << broken.constData();
}

TEST(Passwords, TheNetrcEntryOfTheHostAndUser) {
    const QByteArray netrc = "# mine\nmachine cal.example.org login anna password first\n"
                             "machine cal.example.org\n  login bob\n  password second\n"
                             "machine other.org login anna password third\n"
                             "default login guest password fourth\n";
    struct Case {
        const char* host;
        const char* user;
        std::optional<std::pair<const char*, const char*>> login;
    };
    const Case cases[] = {
        {"cal.example.org", "anna", std::pair{"anna", "first"}}, {"CAL.example.org", "bob", std::pair{"bob", "second"}},
        {"cal.example.org", "", std::pair{"anna", "first"}},     {"cal.example.org", "carl", std::nullopt},
        {"unknown.org", "", std::pair{"guest", "fourth"}},
    };
    for (const Case& c : cases) {
        const std::optional<Login> login = NetrcLogin(netrc, QString::fromLatin1(c.host), QString::fromLatin1(c.user));
        ASSERT_EQ(login.has_value(), c.login.has_value()) << c.host << " " << c.user;
        if (login) {
            EXPECT_EQ(login->user, QString::fromLatin1(c.login->first)) << c.host << " " << c.user;
            EXPECT_EQ(login->password, QString::fromLatin1(c.login->second)) << c.host << " " << c.user;
            EXPECT_EQ(login->source, Login::Source::Netrc);
        }
    }
    EXPECT_FALSE(NetrcLogin("machine a.org login anna\n", QStringLiteral("a.org"), QStringLiteral("anna")));
}

TEST(SyncUrl, OnlyACalendarsAddressWithoutAPasswordIsTaken) {
    struct Case {
        const char* given;
        const char* taken; // nullptr: refused
    };
    const Case cases[] = {
        {"https://anna@cal.example.org/anna/notes/", "https://anna@cal.example.org/anna/notes/"},
        {"http://127.0.0.1:5232/notes", "http://127.0.0.1:5232/notes/"},
        {"  https://cal.example.org/dav/cal/  ", "https://cal.example.org/dav/cal/"},
        {"https://cal.example.org", "https://cal.example.org/"},
        {"https://anna:secret@cal.example.org/notes/", nullptr},
        {"ftp://cal.example.org/notes/", nullptr},
        {"cal.example.org/notes/", nullptr},
        {"https:///notes/", nullptr},
        {"https://cal.example.org/notes/?token=1", nullptr},
        {"https://cal.example.org/notes/#x", nullptr},
    };
    for (const Case& c : cases) {
        QString why;
        const std::optional<QUrl> url = SyncUrlOf(QString::fromLatin1(c.given), why);
        if (!c.taken) {
            EXPECT_FALSE(url) << c.given;
            EXPECT_FALSE(why.isEmpty()) << c.given;
            EXPECT_FALSE(why.contains(QStringLiteral("secret"))) << why.toStdString();
            continue;
        }
        ASSERT_TRUE(url) << c.given << ": " << why.toStdString();
        EXPECT_EQ(url->toString(), QString::fromLatin1(c.taken));
    }
}

TEST(CaldavClient, EveryFailedAnswerEndsInItsOwnMessage) {
    struct Case {
        const char* what;
        QByteArray answer;
        ServerFailure::Kind kind;
        const char* says;
    };
    const Case cases[] = {
        {"redirect", answer("301 Moved Permanently", "Location: http://127.0.0.1:1/elsewhere/\r\n"),
         ServerFailure::Kind::Redirect, "sends the calendar elsewhere (301 to http://127.0.0.1:1/elsewhere/)"},
        {"login", answer("401 Unauthorized", "WWW-Authenticate: Basic realm=\"x\"\r\n"), ServerFailure::Kind::Login,
         "asks for a login"},
        {"forbidden", answer("403 Forbidden"), ServerFailure::Kind::Forbidden, "refused PUT (403 Forbidden)"},
        {"gone", answer("404 Not Found"), ServerFailure::Kind::NotFound, "404 Not Found"},
        {"changed", answer("412 Precondition Failed"), ServerFailure::Kind::Changed, "changed"},
        {"full", answer("507 Insufficient Storage"), ServerFailure::Kind::Full, "no room left"},
        {"error", answer("500 Internal Server Error"), ServerFailure::Kind::Server,
         "answered PUT with 500 Internal Server Error"},
        {"broken connection", QByteArray(), ServerFailure::Kind::Unreachable, "cannot reach 127.0.0.1"},
    };
    for (const Case& c : cases) {
        CannedServer server(c.answer);
        CaldavClient client(QUrl(QStringLiteral("http://127.0.0.1:%1/notes/").arg(server.port())), noPasswords());
        std::string etag;
        ServerFailure failure;
        EXPECT_FALSE(client.put("/notes/a.ics", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", "", etag, failure)) << c.what;
        EXPECT_EQ(failure.kind, c.kind) << c.what;
        EXPECT_NE(failure.detail.find(c.says), std::string::npos) << c.what << ": " << failure.detail;
        // A redirect is not followed: the write stays with the calendar that was paired. (Qt sends a
        // request once more by itself when the connection closed before any answer.)
        if (c.kind != ServerFailure::Kind::Unreachable) {
            EXPECT_EQ(server.requests().size(), 1u) << c.what;
        }
    }
}

TEST(CaldavClient, AnAnswerThatIsNoMultistatusIsTold) {
    CannedServer server(answer("207 Multi-Status", "Content-Type: text/html\r\n", "<html>hello</html>"));
    CaldavClient client(QUrl(QStringLiteral("http://127.0.0.1:%1/notes/").arg(server.port())), noPasswords());
    ServerListing listing;
    ServerFailure failure;
    EXPECT_FALSE(client.list("", "", listing, failure));
    EXPECT_EQ(failure.kind, ServerFailure::Kind::Server);
    EXPECT_NE(failure.detail.find("no WebDAV multistatus"), std::string::npos) << failure.detail;
}

TEST(CaldavClient, AUserInTheUrlSendsThePasswordWithTheFirstRequestAndWritesGuardTheirVersion) {
    CannedServer server(answer("204 No Content", "ETag: \"v2\"\r\n"));
    QTemporaryDir home;
    QFile netrc(home.filePath(QStringLiteral("netrc")));
    ASSERT_TRUE(netrc.open(QIODevice::WriteOnly));
    netrc.write("machine 127.0.0.1 login anna password s3cret\n");
    netrc.close();
    CaldavClient client(QUrl(QStringLiteral("http://anna@127.0.0.1:%1/notes/").arg(server.port())),
                        PasswordSources{netrc.fileName(), {}, false});
    std::string etag;
    ServerFailure failure;
    ASSERT_TRUE(client.put("/notes/a b@x.ics", "text", "\"v1\"", etag, failure)) << failure.detail;
    EXPECT_EQ(etag, "\"v2\"");
    ASSERT_TRUE(client.put("/notes/new.ics", "text", "", etag, failure)) << failure.detail;
    ASSERT_EQ(server.requests().size(), 2u);
    const QByteArray update = server.requests()[0];
    EXPECT_TRUE(update.startsWith("PUT /notes/a%20b@x.ics HTTP/1.1\r\n")) << update.constData();
    EXPECT_TRUE(update.contains("Authorization: Basic " + QByteArray("anna:s3cret").toBase64())) << update.constData();
    EXPECT_TRUE(update.contains("If-Match: \"v1\"")) << update.constData();
    EXPECT_TRUE(server.requests()[1].contains("If-None-Match: *")) << server.requests()[1].constData();
    EXPECT_EQ(client.requests(), 2);
}

TEST(CaldavClient, WithoutSyncCollectionTheCtagTellsWhetherAnythingChanged) {
    const QByteArray collection = R"(<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav"
xmlns:CS="http://calendarserver.org/ns/"><response><href>/notes/</href><propstat><prop><resourcetype>
<collection/><C:calendar/></resourcetype><CS:getctag>c1</CS:getctag></prop><status>HTTP/1.1 200 OK</status>
</propstat></response></multistatus>)";
    const QByteArray query = R"(<multistatus xmlns="DAV:"><response><href>/notes/</href><propstat><prop>
<getetag/></prop><status>HTTP/1.1 200 OK</status></propstat></response><response><href>/notes/a.ics</href>
<propstat><prop><getetag>"1"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response>
</multistatus>)";
    const QByteArray multistatus = "Content-Type: application/xml\r\n";
    CannedServer server({answer("207 Multi-Status", multistatus, collection),
                         answer("207 Multi-Status", multistatus, query),
                         answer("207 Multi-Status", multistatus, collection)});
    CaldavClient client(QUrl(QStringLiteral("http://127.0.0.1:%1/notes/").arg(server.port())), noPasswords());
    ServerListing listing;
    ServerFailure failure;
    ASSERT_TRUE(client.list("", "", listing, failure)) << failure.detail;
    EXPECT_TRUE(listing.whole);
    EXPECT_FALSE(listing.unchanged);
    EXPECT_EQ(listing.ctag, "c1");
    EXPECT_EQ(listing.syncToken, "");
    ASSERT_EQ(listing.items.size(), 1u);
    EXPECT_EQ(listing.items[0].href, "/notes/a.ics");
    EXPECT_EQ(listing.items[0].etag, "\"1\"");
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_TRUE(server.requests()[0].startsWith("PROPFIND /notes/ ")) << server.requests()[0].constData();
    EXPECT_TRUE(server.requests()[1].contains("calendar-query")) << server.requests()[1].constData();

    // The same ctag again: nothing changed, one request.
    ServerListing again;
    ASSERT_TRUE(client.list("", "c1", again, failure)) << failure.detail;
    EXPECT_TRUE(again.unchanged);
    EXPECT_TRUE(again.items.empty());
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST(CaldavClient, AServerWhoseCertificateTheSystemDoesNotTrustIsRefused) {
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        GTEST_SKIP() << "openssl is not installed: no certificate to try";
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const QString certificate = dir.filePath(QStringLiteral("certificate.pem"));
    ASSERT_EQ(QProcess::execute(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                          QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-subj"),
                                          QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-days"), QStringLiteral("1"),
                                          QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate}),
              0);
    QFile keyFile(key), certificateFile(certificate);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly) && certificateFile.open(QIODevice::ReadOnly));
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    configuration.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
    auto* tls = new QSslServer;
    tls->setSslConfiguration(configuration);
    CannedServer server(answer("207 Multi-Status"), tls);
    CaldavClient client(QUrl(QStringLiteral("https://127.0.0.1:%1/notes/").arg(server.port())), noPasswords());
    ServerListing listing;
    ServerFailure failure;
    EXPECT_FALSE(client.list("", "", listing, failure));
    EXPECT_EQ(failure.kind, ServerFailure::Kind::Certificate);
    EXPECT_NE(failure.detail.find("the certificate of 127.0.0.1 is not trusted"), std::string::npos) << failure.detail;
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
} // namespace dayscape::caldav
