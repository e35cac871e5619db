// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/caldav/Multistatus.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <functional>

namespace dayscape::caldav {

namespace {

// Writes the XML bodies of the CalDAV requests and reads the multistatus answers to them.
// ReadMultistatus walks the top level and hands each response to readResponse, which collects the
// properties of successful propstats through readProp. All readers share one stream, so each must
// consume exactly the element it was given, or the caller's loop loses its place. The request
// bodies all go through document, which declares the three namespaces below.
const QString Dav = QStringLiteral("DAV:");
const QString Caldav = QStringLiteral("urn:ietf:params:xml:ns:caldav");
const QString CalendarServer = QStringLiteral("http://calendarserver.org/ns/");

// "HTTP/1.1 404 Not Found" -> 404.
int statusCode(const QString& line) {
    // Empty parts are skipped, so doubled spaces do no harm. A line without a second part, or with
    // one that is no number, gives 0, which is not a success.
    const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

// Compares the namespace and not the prefix, which each server chooses freely: "d:href" and
// "D:href" are the same element.
bool is(const QXmlStreamReader& xml, const QString& ns, const char* name) {
    return xml.namespaceUri() == ns && xml.name() == QLatin1String(name);
}

// Expects the stream on the start of prop and leaves it at its end. An unexpected child element in
// a text property raises a stream error, which makes ReadMultistatus reject the whole answer.
void readProp(QXmlStreamReader& xml, DavResponse& into) {
    // Inside <prop>: one element per property.
    while (xml.readNextStartElement()) {
        if (is(xml, Dav, "getetag")) {
            // Only white space is trimmed: the quotes and a W/ prefix belong to the ETag and have
            // to go back unchanged in If-Match.
            into.etag = xml.readElementText().trimmed();
        } else if (is(xml, CalendarServer, "getctag")) {
            into.ctag = xml.readElementText().trimmed();
        } else if (is(xml, Dav, "sync-token")) {
            into.syncToken = xml.readElementText().trimmed();
        } else if (is(xml, Caldav, "calendar-data")) {
            into.calendarData = xml.readElementText().toUtf8();
        } else if (is(xml, Dav, "resourcetype")) {
            // Holds one empty element for each type; a calendar usually has collection next to
            // calendar, so all of them are looked at.
            while (xml.readNextStartElement()) {
                if (is(xml, Caldav, "calendar"))
                    into.isCalendar = true;
                xml.skipCurrentElement();
            }
        } else if (is(xml, Dav, "supported-report-set")) {
            // <supported-report><report><sync-collection/></report></supported-report>, at any depth.
            int depth = 1;
            // The depth starts at 1 for the set itself, which is open already. Down to
            // sync-collection it goes 2, 3, 4, and the end tags bring it back to 0, just past the
            // set. atEnd stops the loop on a truncated document.
            while (depth > 0 && !xml.atEnd()) {
                const QXmlStreamReader::TokenType token = xml.readNext();
                if (token == QXmlStreamReader::StartElement) {
                    ++depth;
                    if (is(xml, Dav, "sync-collection"))
                        into.offersSyncReport = true;
                } else if (token == QXmlStreamReader::EndElement) {
                    --depth;
                }
            }
        } else {
            xml.skipCurrentElement();
        }
    }
}

// Reduces one response to a path, a status and the properties found. The children may come in any
// order, so the status is settled only after the loop.
void readResponse(QXmlStreamReader& xml, const QUrl& base, Multistatus& into) {
    DavResponse response;
    bool sawOk = false;
    int otherStatus = 0;
    while (xml.readNextStartElement()) {
        if (is(xml, Dav, "href")) {
            QString text = xml.readElementText().trimmed();
            // Some servers percent-encode a whole URL ("http%3A//host/path/"): it is read as the URL.
            if (!text.startsWith(QLatin1Char('/')) && !text.contains(QLatin1String("://"))) {
                // The decoded text is used only if it turns out to be a full URL; a relative name
                // such as "a%20b.ics" keeps its encoding for QUrl to parse.
                const QString decoded = QUrl::fromPercentEncoding(text.toUtf8());
                if (decoded.contains(QLatin1String("://")))
                    text = decoded;
            }
            // Handles full URLs, absolute paths and relative names alike: "a.ics" in answer to a
            // request for "/cal/" becomes "/cal/a.ics". Only the decoded path is kept, the form in
            // which the client compares and passes on hrefs.
            const QUrl href = base.resolved(QUrl(text));
            response.href = href.path(QUrl::FullyDecoded);
        } else if (is(xml, Dav, "status")) {
            response.status = statusCode(xml.readElementText());
        } else if (is(xml, Dav, "propstat")) {
            // Collected apart from response, because the status that decides whether they count
            // usually follows the prop element. Without a status they are taken as found.
            DavResponse props;
            int status = 200;
            while (xml.readNextStartElement()) {
                if (is(xml, Dav, "prop"))
                    readProp(xml, props);
                else if (is(xml, Dav, "status"))
                    status = statusCode(xml.readElementText());
                else
                    xml.skipCurrentElement();
            }
            // Properties the server does not have come in a propstat of their own (404): only the
            // found ones count.
            if (status >= 200 && status < 300) {
                sawOk = true;
                // Only filled values are copied, so a second successful propstat that lacks a
                // property does not wipe what the first one gave.
                if (!props.etag.isEmpty())
                    response.etag = props.etag;
                if (!props.ctag.isEmpty())
                    response.ctag = props.ctag;
                if (!props.syncToken.isEmpty())
                    response.syncToken = props.syncToken;
                if (!props.calendarData.isEmpty())
                    response.calendarData = props.calendarData;
                response.isCalendar = response.isCalendar || props.isCalendar;
                response.offersSyncReport = response.offersSyncReport || props.offersSyncReport;
            } else {
                otherStatus = status;
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    // A propstat's failure stands for the whole response only if none succeeded: 200 with 404 for
    // a missing ctag leaves the status alone, while a single 404 makes the response a 404.
    if (!sawOk && otherStatus != 0)
        response.status = otherStatus;
    // Without a path nothing could be matched to the response, so it is dropped.
    if (!response.href.isEmpty())
        into.responses.push_back(std::move(response));
}

// Declarations made before any element is open are attached to the next one, so the root that body
// writes carries all three prefixes. body must write one root element.
QByteArray document(const std::function<void(QXmlStreamWriter&)>& body) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeNamespace(Dav, QStringLiteral("d"));
    xml.writeNamespace(Caldav, QStringLiteral("c"));
    xml.writeNamespace(CalendarServer, QStringLiteral("cs"));
    body(xml);
    xml.writeEndDocument();
    return out;
}

} // namespace

// Gives nothing for a body that is not a well-formed multistatus; one without any response is
// valid and gives an empty list. requestUrl serves to resolve relative hrefs.
std::optional<Multistatus> ReadMultistatus(const QByteArray& body, const QUrl& requestUrl) {
    QXmlStreamReader xml(body);
    Multistatus read;
    if (!xml.readNextStartElement() || !is(xml, Dav, "multistatus"))
        return std::nullopt;
    while (xml.readNextStartElement()) {
        // This token belongs to the answer of a sync report as a whole; the property of the same
        // name is read by readProp into a single response.
        if (is(xml, Dav, "response"))
            readResponse(xml, requestUrl, read);
        else if (is(xml, Dav, "sync-token"))
            read.syncToken = xml.readElementText().trimmed();
        else
            xml.skipCurrentElement();
    }
    // The loop also ends on a parse error. Without this check a body cut off halfway would pass
    // for a complete, shorter listing.
    if (xml.hasError())
        return std::nullopt;
    return read;
}

// Asks for what listWhole decides on: whether it is a calendar, its ctag, and the two signs that
// sync reports are offered. A property added here needs a branch in readProp.
QByteArray PropfindCollectionBody() {
    return document([](QXmlStreamWriter& xml) {
        xml.writeStartElement(Dav, QStringLiteral("propfind"));
        xml.writeStartElement(Dav, QStringLiteral("prop"));
        xml.writeEmptyElement(Dav, QStringLiteral("resourcetype"));
        xml.writeEmptyElement(CalendarServer, QStringLiteral("getctag"));
        xml.writeEmptyElement(Dav, QStringLiteral("sync-token"));
        xml.writeEmptyElement(Dav, QStringLiteral("supported-report-set"));
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

// An empty syncToken is still written, as an empty element: that is how an initial sync asks for
// all members. Level 1 limits the report to direct members of the collection.
QByteArray SyncCollectionBody(const QString& syncToken, bool withData) {
    return document([&](QXmlStreamWriter& xml) {
        xml.writeStartElement(Dav, QStringLiteral("sync-collection"));
        xml.writeTextElement(Dav, QStringLiteral("sync-token"), syncToken);
        xml.writeTextElement(Dav, QStringLiteral("sync-level"), QStringLiteral("1"));
        xml.writeStartElement(Dav, QStringLiteral("prop"));
        xml.writeEmptyElement(Dav, QStringLiteral("getetag"));
        if (withData)
            xml.writeEmptyElement(Caldav, QStringLiteral("calendar-data"));
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

// Asks for the ETag of each calendar object; the report requires a filter, and one on VCALENDAR
// alone narrows nothing further.
QByteArray CalendarQueryBody() {
    return document([](QXmlStreamWriter& xml) {
        xml.writeStartElement(Caldav, QStringLiteral("calendar-query"));
        xml.writeStartElement(Dav, QStringLiteral("prop"));
        xml.writeEmptyElement(Dav, QStringLiteral("getetag"));
        xml.writeEndElement();
        xml.writeStartElement(Caldav, QStringLiteral("filter"));
        xml.writeEmptyElement(Caldav, QStringLiteral("comp-filter"));
        // The tag of an empty element stays open until the next write, so the attribute still
        // lands on comp-filter. It has to follow directly.
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("VCALENDAR"));
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

// The hrefs must be percent-encoded already, as fetch does. The writer only escapes for XML,
// turning "&" into "&amp;".
QByteArray MultigetBody(const std::vector<QString>& encodedHrefs) {
    return document([&](QXmlStreamWriter& xml) {
        xml.writeStartElement(Caldav, QStringLiteral("calendar-multiget"));
        xml.writeStartElement(Dav, QStringLiteral("prop"));
        xml.writeEmptyElement(Dav, QStringLiteral("getetag"));
        xml.writeEmptyElement(Caldav, QStringLiteral("calendar-data"));
        xml.writeEndElement();
        for (const QString& href : encodedHrefs)
            xml.writeTextElement(Dav, QStringLiteral("href"), href);
        xml.writeEndElement();
    });
}

// Sets just the display name and leaves all other properties of the new calendar to the server's
// defaults.
QByteArray MkcalendarBody(const QString& displayName) {
    return document([&](QXmlStreamWriter& xml) {
        xml.writeStartElement(Caldav, QStringLiteral("mkcalendar"));
        xml.writeStartElement(Dav, QStringLiteral("set"));
        xml.writeStartElement(Dav, QStringLiteral("prop"));
        xml.writeTextElement(Dav, QStringLiteral("displayname"), displayName);
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

} // namespace dayscape::caldav
