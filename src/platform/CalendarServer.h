// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A calendar collection on a CalDAV server as the notes' sync sees it: resources named by their
// path and versioned by their ETag, listed, fetched, written and deleted; and the text of one
// resource read as the one event the sync cares about.

#include "platform/CalendarFile.h"
#include "platform/Date.h"

#include <string>
#include <string_view>
#include <vector>

namespace dayscape {

// One resource of the collection: its path on the server (percent-decoded) and its version.
struct ServerItem {
    std::string href;
    std::string etag;
    std::string text = {}; // the resource's text when the listing carried it, so it needs no fetch
};

struct ServerFetched {
    std::string href;
    std::string etag;
    std::string text;
};

// Why a request failed: the kind decides what the sync does next, detail is the line the user reads.
struct ServerFailure {
    enum class Kind {
        None,
        Unreachable, // no connection, or it broke mid-way
        Certificate, // the server's certificate is not trusted by the system
        Login,       // 401: no password, or a refused one
        Forbidden,   // 403
        NotFound,    // 404: the collection or a resource is gone
        Full,        // 507
        Redirect,    // the server sent the request elsewhere
        Changed,     // 412: the resource changed on the server since it was listed
        Server,      // any other refusal, or an answer that makes no sense
    };
    Kind kind = Kind::None;
    std::string detail;
};

struct ServerListing {
    // Every resource of the collection; false: only what changed since the token given, with the
    // paths of those removed in removed.
    bool whole = true;
    // The server has no sync-collection and its ctag is the one given: nothing changed, nothing listed.
    bool unchanged = false;
    std::vector<ServerItem> items;
    std::vector<std::string> removed;
    std::string syncToken; // for the next list; "" when the server offers no sync-collection
    std::string ctag;      // "" when the server has none
};

class CalendarServer {
public:
    virtual ~CalendarServer() = default;
    // What changed since syncToken, or the whole collection when syncToken is "", the server forgot
    // it, or the server has no sync-collection (then knownCtag equal to the server's means no change).
    // A collection that does not exist is made first.
    virtual bool list(const std::string& syncToken, const std::string& knownCtag, ServerListing& listing,
                      ServerFailure& failure) = 0;
    // Only what changed since syncToken, with versions but no texts: never the whole collection.
    // False when the server cannot say (no sync-collection, a token it forgot, no connection).
    virtual bool changesSince(const std::string& syncToken, ServerListing& listing, ServerFailure& failure) = 0;
    // The texts of the resources named; one the server no longer holds is left out.
    virtual bool fetch(const std::vector<std::string>& hrefs, std::vector<ServerFetched>& fetched,
                       ServerFailure& failure) = 0;
    // Writes the resource: replaces the version etag, or, when etag is "", creates it only if it does
    // not exist yet. A resource changed or made meanwhile fails with Kind::Changed. newEtag: the new
    // version, "" when the server did not say.
    virtual bool put(const std::string& href, const std::string& text, const std::string& etag, std::string& newEtag,
                     ServerFailure& failure) = 0;
    // Deletes the resource if it is still the version etag (Kind::Changed otherwise).
    virtual bool remove(const std::string& href, const std::string& etag, ServerFailure& failure) = 0;
    // The path a new resource of the collection named name gets.
    virtual std::string hrefOf(const std::string& name) const = 0;
    // Requests sent so far, for the summary's and the tests' sake.
    virtual int requests() const = 0;
};

// One resource's text as the sync sees it.
struct ServerEvent {
    // OneDay: a single VEVENT that covers one whole day and does not repeat, the only kind that can be
    // a note. Other: anything else (timed, several days, repeating, VTODO, VJOURNAL, unreadable).
    enum class Kind { OneDay, Other };
    Kind kind = Kind::Other;
    Date day;
    std::string uid;
    std::string summary;
    std::string description;
    std::string category; // the first category, "" for none
};

class ServerEventText {
public:
    virtual ~ServerEventText() = default;
    virtual ServerEvent read(std::string_view text) const = 0;
    // The resource text of the note's event. previous: the resource as the server holds it ("" for a
    // new one), whose other properties are kept while the summary, description and category change.
    virtual std::string write(const AllDayEvent& event, std::string_view previous) const = 0;
};

} // namespace dayscape
