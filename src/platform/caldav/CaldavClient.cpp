// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/caldav/CaldavClient.h"

#include <QEventLoop>
#include <QNetworkRequest>

namespace dayscape::caldav {

namespace {

// Talks to one CalDAV collection and turns its answers into listings, contents and failures. The
// public calls build a verb, headers and a body, and pass them to send, which looks up the login
// once, starts the request and waits for the reply. succeeded then maps the status to a
// ServerFailure, and multistatus parses the XML of an answer that passed. A listing comes from a
// sync token where one is held, else from the collection's properties and a full report. Paths are
// held decoded, so that those from the server and those built here compare equal.
constexpr const char* Xml = "application/xml; charset=utf-8";
constexpr const char* Calendar = "text/calendar; charset=utf-8";

// Gives the text shown after host and verb in the general server error; a status that is not in
// the table appears as its bare number, so 418 gives "418".
QString reason(int status) {
    switch (status) {
    case 400: return QStringLiteral("400 Bad Request");
    case 403: return QStringLiteral("403 Forbidden");
    case 404: return QStringLiteral("404 Not Found");
    case 405: return QStringLiteral("405 Method Not Allowed");
    case 409: return QStringLiteral("409 Conflict");
    case 415: return QStringLiteral("415 Unsupported Media Type");
    case 500: return QStringLiteral("500 Internal Server Error");
    case 502: return QStringLiteral("502 Bad Gateway");
    case 503: return QStringLiteral("503 Service Unavailable");
    case 507: return QStringLiteral("507 Insufficient Storage");
    default: return QString::number(status);
    }
}

// The whole 2xx range counts, since CalDAV answers reports with 207 and writes with 201 or 204.
// The same test is applied to the status of a single response inside a multistatus.
bool isSuccess(int status) { return status >= 200 && status < 300; }

} // namespace

CaldavClient::CaldavClient(const QUrl& collection, PasswordSources passwords, int languageCode)
    : m_collection(collection), m_passwords(std::move(passwords)), m_language(languageCode) {
    // hrefOf appends names straight to this path, so it must end in a slash: "/cal/home" becomes
    // "/cal/home/", and "a.ics" then gives "/cal/home/a.ics" instead of "/cal/homea.ics".
    QString path = m_collection.path();
    if (!path.endsWith(QLatin1Char('/')))
        m_collection.setPath(path + QLatin1Char('/'));
    // Every request URL is a copy of m_collection with another path, so a query or fragment left
    // here would go along with each of them.
    m_collection.setQuery(QString());
    m_collection.setFragment(QString());
}

QString CaldavClient::where() const { return m_collection.host(); }

// The length of a braced list is fixed at compile time, hence one call for each count of
// arguments. Three is the limit: the default case passes on the first three values and would drop
// a fourth.
std::string CaldavClient::message(SyncText text, std::initializer_list<QString> arguments) const {
    std::vector<std::string> values;
    for (const QString& argument : arguments)
        values.push_back(argument.toStdString());
    switch (values.size()) {
    case 0: return SyncMessage(m_language, text);
    case 1: return SyncMessage(m_language, text, {values[0]});
    case 2: return SyncMessage(m_language, text, {values[0], values[1]});
    default: return SyncMessage(m_language, text, {values[0], values[1], values[2]});
    }
}

// Keeps scheme, host and port of the collection and replaces the path. The user is taken out
// because the login travels in the Authorization header. DecodedMode takes a percent sign in href
// literally, so href must be a decoded path, as hrefOf and the parsed responses give it.
QUrl CaldavClient::urlOf(const std::string& href) const {
    QUrl url = m_collection;
    url.setUserInfo(QString());
    url.setPath(QString::fromStdString(href), QUrl::DecodedMode);
    return url;
}

// An empty name gives the path of the collection itself, which is how the listing calls build
// their URL.
std::string CaldavClient::hrefOf(const std::string& name) const {
    return m_collection.path(QUrl::FullyDecoded).toStdString() + name;
}

// Sends without waiting; the reply is handed to send, which reads it and disposes of it. The login
// must have been looked up before, as it is read from m_login here.
QNetworkReply* CaldavClient::start(const QByteArray& verb, const QUrl& url, const Headers& headers,
                                   const QByteArray& body) {
    QNetworkRequest request(url);
    // A redirect is told to the user, who then syncs with the URL it names: followed silently, a
    // write could land in another collection than the one paired.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // In milliseconds: 60000 gives up after one minute without any data moving, which also ends
    // the wait in send.
    request.setTransferTimeout(TransferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Dayscape"));
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    // Basic authentication sent unasked: user, colon and password as UTF-8, then Base64, so "u:p"
    // goes out as "Basic dTpw". Without a login the header is left out.
    if (m_login)
        request.setRawHeader("Authorization",
                             "Basic " + (m_login->user + QLatin1Char(':') + m_login->password).toUtf8().toBase64());
    return m_network.sendCustomRequest(request, verb, body);
}

CaldavClient::Answer CaldavClient::send(const QByteArray& verb, const QUrl& url, const Headers& headers,
                                        const QByteArray& body) {
    // A URL that names a user, or a host ~/.netrc has a login for, is a server known to ask: the
    // password goes with the first request instead of after a 401.
    if (!m_loginLooked) {
        m_loginLooked = true;
        m_login = FindLogin(m_collection, m_passwords);
    }
    Answer answer;
    for (int round = 0; round < 2; ++round) {
        // A reply that is finished already would not emit the signal again, and the loop would
        // have nothing to end it; so the loop runs only for one still under way. While it runs,
        // other events of this thread are handled too.
        QNetworkReply* reply = start(verb, url, headers, body);
        if (!reply->isFinished()) {
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        ++m_requests;
        answer = Answer{};
        // Stays 0 when no HTTP answer came, as with a failed connection or a timeout; succeeded
        // relies on this to tell a network failure from a server's refusal.
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        answer.etag = reply->rawHeader("ETag");
        answer.error = reply->error();
        answer.errorText = reply->errorString();
        answer.redirect = reply->header(QNetworkRequest::LocationHeader).toUrl();
        // All that is needed has been copied into answer by now. Deletion is left to the event
        // loop, as is usual for a reply whose signal may just have been delivered.
        reply->deleteLater();
        if (answer.status == 401 && !m_loginLooked) {
            m_loginLooked = true;
            m_login = FindLogin(m_collection, m_passwords);
            if (m_login)
                continue;
        }
        // Any HTTP status but 401 counts as the login being accepted, even a 404 or 403.
        // typedLogin offers a typed password for keeping only once this is set.
        if (m_login && answer.status != 0 && answer.status != 401)
            m_loginTaken = true;
        break;
    }
    return answer;
}

// Leaves failure untouched on a 2xx and fills kind and detail otherwise. The kind steers callers,
// for example NotFound makes list fall back to a full listing; the detail is the text for the
// user.
bool CaldavClient::succeeded(const Answer& answer, const QByteArray& verb, ServerFailure& failure) {
    using Kind = ServerFailure::Kind;
    if (isSuccess(answer.status))
        return true;
    const QString host = where();
    const QString request = QString::fromLatin1(verb);
    // Returns false so that each case below can fill the failure and leave in one statement.
    auto fail = [&](Kind kind, std::string detail) {
        failure.kind = kind;
        failure.detail = std::move(detail);
        return false;
    };
    // No HTTP status at all: a failed TLS handshake is told apart from other network errors, and
    // both carry Qt's own error text.
    if (answer.status == 0) {
        if (answer.error == QNetworkReply::SslHandshakeFailedError)
            return fail(Kind::Certificate, message(SyncText::Certificate, {host, answer.errorText}));
        return fail(Kind::Unreachable, message(SyncText::Unreachable, {host, answer.errorText}));
    }
    // Redirects arrive here because start asks for manual handling. User info is stripped from the
    // target before it is shown.
    if (answer.status >= 300 && answer.status < 400)
        return fail(Kind::Redirect,
                    message(SyncText::Redirect, {host, QString::number(answer.status),
                                                 answer.redirect.toDisplayString(QUrl::RemoveUserInfo)}));
    switch (answer.status) {
    case 401:
        // Three cases of a 401: a login was sent and refused, the URL names no user, or it names
        // one for whom no password was found.
        if (m_login)
            return fail(Kind::Login,
                        message(SyncText::LoginRefused, {host, m_login->user, sourceName(m_login->source)}));
        if (m_collection.userName().isEmpty())
            return fail(Kind::Login, message(SyncText::LoginWithoutUser, {host}));
        return fail(Kind::Login, message(SyncText::PasswordNotFound, {host, m_collection.userName()}));
    case 403: return fail(Kind::Forbidden, message(SyncText::Forbidden, {host, request}));
    case 404: return fail(Kind::NotFound, message(SyncText::NotFound, {host}));
    // The precondition of a put or remove failed: the resource no longer has the ETag given in
    // If-Match, or one exists already where If-None-Match asked for none.
    case 412: return fail(Kind::Changed, message(SyncText::Changed, {host}));
    case 507: return fail(Kind::Full, message(SyncText::Full, {host}));
    default: return fail(Kind::Server, message(SyncText::ServerError, {host, request, reason(answer.status)}));
    }
}

// A file name needs no translation, so Netrc leaves the switch for the literal below; the other
// sources have texts in the chosen language.
QString CaldavClient::sourceName(Login::Source source) const {
    switch (source) {
    case Login::Source::Keyring: return QString::fromStdString(SyncMessage(m_language, SyncText::SourceKeyring));
    case Login::Source::Terminal: return QString::fromStdString(SyncMessage(m_language, SyncText::SourceTerminal));
    case Login::Source::Netrc: break;
    }
    return QStringLiteral("~/.netrc");
}

// For answers that passed succeeded but may still carry something else, such as an HTML page: that
// becomes a Server failure instead of an empty listing.
std::optional<Multistatus> CaldavClient::multistatus(const Answer& answer, const QUrl& url, ServerFailure& failure) {
    std::optional<Multistatus> read = ReadMultistatus(answer.body, url);
    if (!read) {
        failure.kind = ServerFailure::Kind::Server;
        failure.detail = message(SyncText::NotMultistatus, {where()});
    }
    return read;
}

// Asks for what changed since token, or for everything when it is empty. The listing is written
// only after the answer has been parsed, so a false return leaves it as it was and list can go on
// to a full listing.
bool CaldavClient::syncCollection(const QString& token, bool withData, ServerListing& listing, ServerFailure& failure,
                                  bool& tokenRefused) {
    const QUrl url = urlOf(hrefOf(""));
    const Answer answer =
        send("REPORT", url, {{"Depth", "0"}, {"Content-Type", Xml}}, SyncCollectionBody(token, withData));
    // Read from the raw answer before succeeded reduces it to a kind: a 403 for an unknown token
    // and a 403 for missing rights would both be Forbidden, but only the first is cured by listing
    // anew.
    tokenRefused = !token.isEmpty() && (answer.status == 403 || answer.status == 409 || answer.status == 400) &&
                   answer.body.contains("valid-sync-token");
    if (!succeeded(answer, "REPORT", failure))
        return false;
    const std::optional<Multistatus> read = multistatus(answer, url, failure);
    if (!read)
        return false;
    const QString self = url.path(QUrl::FullyDecoded);
    listing.whole = token.isEmpty();
    // The token to pass next time; it stands for the state this answer describes.
    listing.syncToken = read->syncToken.toStdString();
    for (const DavResponse& response : read->responses) {
        // The collection may report itself among its members; it is no calendar item.
        if (response.href == self)
            continue;
        // In a sync report a 404 for a member means that it was deleted. Responses with any other
        // status outside 2xx are passed over. Without withData the third field is empty.
        if (response.status == 404)
            listing.removed.push_back(response.href.toStdString());
        else if (isSuccess(response.status))
            listing.items.push_back(
                {response.href.toStdString(), response.etag.toStdString(), response.calendarData.toStdString()});
    }
    return true;
}

// The collection's own response of a PROPFIND of depth 0; nothing when the server has no such
// collection (a 404, or a multistatus that says 404 for it).
std::optional<DavResponse> CaldavClient::collectionProperties(const QUrl& url, bool& missing, ServerFailure& failure) {
    const Answer answer = send("PROPFIND", url, {{"Depth", "0"}, {"Content-Type", Xml}}, PropfindCollectionBody());
    // A 404 returns with missing set and failure untouched; every other refusal leaves missing
    // false and failure filled. listWhole creates a calendar only in the first case.
    missing = answer.status == 404;
    if (missing || !succeeded(answer, "PROPFIND", failure))
        return std::nullopt;
    const std::optional<Multistatus> read = multistatus(answer, url, failure);
    if (!read)
        return std::nullopt;
    const QString self = url.path(QUrl::FullyDecoded);
    for (const DavResponse& response : read->responses) {
        // A lone response is accepted even when its path is spelled differently from the
        // request's, since a depth of 0 asks about the collection alone.
        if (response.href == self || read->responses.size() == 1) {
            missing = response.status == 404;
            if (!missing)
                return response;
        }
    }
    missing = true;
    return std::nullopt;
}

// Reads the collection's properties, creates the calendar if there is none, then takes the
// cheapest way the server offers: a sync report, an unchanged ctag, or a query for all ETags.
bool CaldavClient::listWhole(const std::string& knownCtag, ServerListing& listing, ServerFailure& failure) {
    const QUrl url = urlOf(hrefOf(""));
    bool missing = false;
    std::optional<DavResponse> collection = collectionProperties(url, missing, failure);
    if (!collection && missing) {
        // A calendar that does not exist yet is made, so the first sync of a new URL needs no other tool.
        const Answer made =
            send("MKCALENDAR", url, {{"Content-Type", Xml}}, MkcalendarBody(QStringLiteral("Dayscape")));
        if (!succeeded(made, "MKCALENDAR", failure))
            return false;
        // Asked again after the creation, so that the ctag and the sync token below are those of
        // the new calendar.
        collection = collectionProperties(url, missing, failure);
    }
    if (!collection && !missing)
        return false;
    // Reached when the collection is still missing after its creation, or exists but is not a
    // calendar, for example an address book or a plain folder.
    if (!collection || !collection->isCalendar) {
        failure.kind = ServerFailure::Kind::NotFound;
        failure.detail = message(SyncText::NotACalendar, {url.toDisplayString()});
        return false;
    }
    listing = ServerListing{};
    listing.ctag = collection->ctag.toStdString();
    // Either sign is enough, the report being listed or a token being present. The empty token
    // asks for all members, and the answer brings a token for the next list.
    if (collection->offersSyncReport || !collection->syncToken.isEmpty()) {
        bool refused = false;
        return syncCollection(QString(), false, listing, failure, refused);
    }
    // The ctag changes whenever something in the collection does, so an equal one saves the query.
    // The listing then has no items, and unchanged must be checked before reading that as an empty
    // calendar.
    if (!knownCtag.empty() && listing.ctag == knownCtag) {
        listing.unchanged = true;
        return true;
    }
    const Answer query = send("REPORT", url, {{"Depth", "1"}, {"Content-Type", Xml}}, CalendarQueryBody());
    if (!succeeded(query, "REPORT", failure))
        return false;
    const std::optional<Multistatus> items = multistatus(query, url, failure);
    if (!items)
        return false;
    for (const DavResponse& response : items->responses) {
        // ETags only; the contents of the items that differ are read with fetch.
        if (response.href != url.path(QUrl::FullyDecoded) && isSuccess(response.status))
            listing.items.push_back({response.href.toStdString(), response.etag.toStdString()});
    }
    return true;
}

// With a token, one request brings changes and their contents together; without one, or when it no
// longer helps, the full listing is made.
bool CaldavClient::list(const std::string& syncToken, const std::string& knownCtag, ServerListing& listing,
                        ServerFailure& failure) {
    if (!syncToken.empty()) {
        bool refused = false;
        if (syncCollection(QString::fromStdString(syncToken), true, listing, failure, refused))
            return true;
        // A token the server forgot, or a calendar gone: listed whole (and made again) below.
        if (!refused && failure.kind != ServerFailure::Kind::NotFound)
            return false;
        // The failure of the token attempt must not outlive it, as the full listing may succeed.
        failure = {};
    }
    return listWhole(knownCtag, listing, failure);
}

// An empty token gives false without a request and without filling failure. Contents are not asked
// for, only paths and ETags.
bool CaldavClient::changesSince(const std::string& syncToken, ServerListing& listing, ServerFailure& failure) {
    listing = ServerListing{};
    bool refused = false;
    return !syncToken.empty() && syncCollection(QString::fromStdString(syncToken), false, listing, failure, refused);
}

// Appends to fetched in the order of the server's answer. Resources that are gone or come without
// data are left out, so match the results by href, not by position.
bool CaldavClient::fetch(const std::vector<std::string>& hrefs, std::vector<ServerFetched>& fetched,
                         ServerFailure& failure) {
    if (hrefs.empty())
        return true;
    std::vector<QString> encoded;
    encoded.reserve(hrefs.size());
    // The report needs percent-encoded paths while hrefs are decoded: "/cal/a b.ics" is sent as
    // "/cal/a%20b.ics".
    for (const std::string& href : hrefs)
        encoded.push_back(urlOf(href).path(QUrl::FullyEncoded));
    const QUrl url = urlOf(hrefOf(""));
    const Answer answer = send("REPORT", url, {{"Depth", "1"}, {"Content-Type", Xml}}, MultigetBody(encoded));
    if (!succeeded(answer, "REPORT", failure))
        return false;
    const std::optional<Multistatus> read = multistatus(answer, url, failure);
    if (!read)
        return false;
    for (const DavResponse& response : read->responses) {
        if (isSuccess(response.status) && !response.calendarData.isEmpty())
            fetched.push_back(
                {response.href.toStdString(), response.etag.toStdString(), response.calendarData.toStdString()});
    }
    return true;
}

bool CaldavClient::put(const std::string& href, const std::string& text, const std::string& etag, std::string& newEtag,
                       ServerFailure& failure) {
    Headers headers{{"Content-Type", Calendar}};
    // An empty etag means create: "*" makes the server refuse if anything exists at href.
    // Otherwise the write goes through only if the resource still has this ETag. Either refusal is
    // a 412 and ends as Changed.
    if (etag.empty())
        headers.emplace_back("If-None-Match", "*");
    else
        headers.emplace_back("If-Match", QByteArray::fromStdString(etag));
    const Answer answer = send("PUT", urlOf(href), headers, QByteArray::fromStdString(text));
    if (!succeeded(answer, "PUT", failure))
        return false;
    // A weak ETag names no exact version, so it cannot guard the next write.
    newEtag = answer.etag.startsWith("W/") ? std::string() : answer.etag.toStdString();
    return true;
}

// An empty etag deletes whatever version is there; with one, a resource changed since is kept and
// reported as Changed. A 404 is a failure of kind NotFound.
bool CaldavClient::remove(const std::string& href, const std::string& etag, ServerFailure& failure) {
    Headers headers;
    if (!etag.empty())
        headers.emplace_back("If-Match", QByteArray::fromStdString(etag));
    return succeeded(send("DELETE", urlOf(href), headers, {}), "DELETE", failure);
}

} // namespace dayscape::caldav
