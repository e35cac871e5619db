// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The WebDAV multistatus answers of PROPFIND and REPORT (RFC 4918, 4791, 6578), read with
// QXmlStreamReader: for every response its path and the properties the sync asks for.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace dayscape::caldav {

struct DavResponse {
    QString href;     // the path, percent-decoded, resolved against the request's URL
    int status = 200; // the response's status, or that of the propstat that held the properties
    QString etag;
    QString ctag;
    QString syncToken;
    QByteArray calendarData;
    bool isCalendar = false;       // resourcetype holds calendar
    bool offersSyncReport = false; // supported-report-set holds sync-collection
};

struct Multistatus {
    std::vector<DavResponse> responses;
    QString syncToken; // the multistatus' own sync-token (sync-collection)
};

// Nothing when the body is not a well-formed multistatus.
std::optional<Multistatus> ReadMultistatus(const QByteArray& body, const QUrl& requestUrl);

// The request bodies, written with QXmlStreamWriter.
QByteArray PropfindCollectionBody();
// withData: the changed resources' texts come in the answer too, which saves a calendar-multiget.
QByteArray SyncCollectionBody(const QString& syncToken, bool withData);
QByteArray CalendarQueryBody();
QByteArray MultigetBody(const std::vector<QString>& encodedHrefs);
QByteArray MkcalendarBody(const QString& displayName);

} // namespace dayscape::caldav
