// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncEngine.h"

#include "appointments/NoteCommands.h"
#include "sync/SyncMessages.h"
#include "sync/SyncPlan.h"

#include <algorithm>

namespace dayscape {

namespace {

std::string counted(int count, std::string_view one, std::string_view many) {
    return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

bool writesServer(DayStep step) {
    return step == DayStep::Send || step == DayStep::Merge || step == DayStep::MergeAside ||
           step == DayStep::DeleteOnServer;
}

bool writesHere(DayStep step) {
    return step == DayStep::Receive || step == DayStep::Merge || step == DayStep::DeleteHere;
}

class Sync {
public:
    Sync(SyncParts parts, const std::string& url) : m_parts(parts), m_url(url) {}

    SyncResult run() {
        // The notes first: a note saved while the server answers is then seen as saved after the read,
        // and left for the next sync instead of overwritten.
        if (!readHere() || !list() || !fetchChanged())
            return m_result;
        classify();
        m_actions = PlanSync(m_here, m_base, m_server, m_parts.server.hrefOf(""));
        if (!applyHere() || !fetchPrevious() || !applyServer())
            return m_result;
        passOwnWrites();
        if (!save())
            return m_result;
        m_result.status = SyncResult::Status::Completed;
        m_result.summary = SyncSummary(m_result);
        return m_result;
    }

private:
    bool failed(std::string message) {
        m_result.status = SyncResult::Status::Failed;
        m_result.message = std::move(message);
        return false;
    }

    bool serverFailed(const ServerFailure& failure) { return failed(failure.detail); }

    // What the server holds: every resource and its version.
    bool list() {
        SyncState last = m_parts.files.load(m_url).value_or(SyncState{});
        if (last.url != m_url)
            last = SyncState{};
        ServerListing listing;
        ServerFailure failure;
        if (!m_parts.server.list(last.syncToken, last.ctag, listing, failure))
            return serverFailed(failure);
        for (SyncedItem& item : last.items)
            m_known[item.href] = std::move(item);
        if (listing.unchanged || !listing.whole) {
            for (const auto& [href, item] : m_known)
                m_listed[href] = item.etag;
            for (const std::string& href : listing.removed)
                m_listed.erase(href);
        }
        for (const ServerItem& item : listing.items) {
            m_listed[item.href] = item.etag;
            // A listing that carried the text (a sync-collection of the changes) saves the fetch.
            if (!item.text.empty())
                m_fetched[item.href] = {item.href, item.etag, item.text};
        }
        // A collection emptied or replaced on the server is a new pairing: nothing of the last one
        // may be taken for deleted there.
        const bool hadNotes = std::any_of(m_known.begin(), m_known.end(), [](const auto& k) { return k.second.day; });
        const bool noteLeft = std::any_of(m_known.begin(), m_known.end(),
                                          [&](const auto& k) { return k.second.day && m_listed.count(k.first); });
        if (hadNotes && !noteLeft)
            m_known.clear();
        m_next.url = m_url;
        m_next.syncToken = listing.syncToken;
        m_next.ctag = listing.ctag;
        return true;
    }

    bool fetch(const std::vector<std::string>& hrefs) {
        for (std::size_t at = 0; at < hrefs.size(); at += FetchBatch) {
            const std::vector<std::string> batch(
                hrefs.begin() + static_cast<std::ptrdiff_t>(at),
                hrefs.begin() + static_cast<std::ptrdiff_t>(std::min(hrefs.size(), at + FetchBatch)));
            std::vector<ServerFetched> fetched;
            ServerFailure failure;
            if (!m_parts.server.fetch(batch, fetched, failure))
                return serverFailed(failure);
            for (ServerFetched& item : fetched)
                m_fetched[item.href] = std::move(item);
        }
        return true;
    }

    // The resources that are new or changed since the pairing saw them.
    bool fetchChanged() {
        std::vector<std::string> hrefs;
        for (const auto& [href, etag] : m_listed) {
            const auto known = m_known.find(href);
            if ((known == m_known.end() || etag.empty() || known->second.etag != etag) && !m_fetched.count(href))
                hrefs.push_back(href);
        }
        if (!fetch(hrefs))
            return false;
        // Listed but gone before the fetch: not on the server any more.
        for (const std::string& href : hrefs) {
            if (!m_fetched.count(href))
                m_listed.erase(href);
        }
        return true;
    }

    bool readHere() {
        std::string error;
        std::optional<std::map<Date, NoteValue>> here = ReadNotesForSync(m_parts.notes, error);
        if (!here)
            return failed(error);
        m_here = std::move(*here);
        return true;
    }

    // The item a listed resource is: read again when fetched, else as the pairing last saw it.
    SyncedItem itemOf(const std::string& href, const std::string& etag) {
        const auto fetched = m_fetched.find(href);
        if (fetched == m_fetched.end())
            return m_known.at(href);
        const ServerEvent event = m_parts.events.read(fetched->second.text);
        SyncedItem item{href, fetched->second.etag.empty() ? etag : fetched->second.etag, event.uid, std::nullopt, {}};
        if (const std::optional<NoteValue> note = NoteOfEvent(event)) {
            item.day = event.day;
            item.note = *note;
        }
        return item;
    }

    void classify() {
        for (const auto& [href, item] : m_known) {
            if (item.day)
                m_base[*item.day] = item;
        }
        std::map<Date, std::vector<SyncedItem>> candidates;
        for (const auto& [href, etag] : m_listed) {
            SyncedItem item = itemOf(href, etag);
            if (item.day)
                candidates[*item.day].push_back(std::move(item));
            else
                leaveAlone(std::move(item));
        }
        // One note a day: the event the pairing knew, else the one of the day's own name, else the
        // first. Any other one-day event of that day stays as it is.
        for (auto& [day, items] : candidates) {
            const auto base = m_base.find(day);
            auto rank = [&](const SyncedItem& item) {
                if (base != m_base.end() && base->second.href == item.href)
                    return 0;
                return item.uid == OwnUid(day) ? 1 : 2;
            };
            std::stable_sort(items.begin(), items.end(),
                             [&](const SyncedItem& a, const SyncedItem& b) { return rank(a) < rank(b); });
            const SyncedItem& chosen = items.front();
            m_server[day] = ServerNote{chosen.href, chosen.etag, chosen.uid, chosen.note};
            for (std::size_t i = 1; i < items.size(); ++i) {
                SyncedItem other = items[i];
                other.day.reset();
                leaveAlone(std::move(other));
            }
        }
    }

    void leaveAlone(SyncedItem item) {
        ++m_result.leftAlone;
        m_next.items.push_back(std::move(item));
    }

    // What the pairing holds for the action's resource until its write is done: the server's note
    // as it stands, so the next sync sees the change here and sends it again.
    void keepServerSide(const SyncAction& action) {
        const auto server = m_server.find(action.day);
        if (server != m_server.end())
            m_pending[action.href] = {server->second.href, server->second.etag, server->second.uid, action.day,
                                      server->second.note};
    }

    // Every change of the notes here in one write of the file: all of them, or none and the sync stops.
    bool applyHere() {
        std::vector<AppointmentStore::AppointmentWrite> writes;
        for (SyncAction& action : m_actions) {
            const DayStep step = action.decision.step;
            if (writesHere(step) && changedSinceRead(action.day)) {
                // A note saved here since the notes were read is left for the next sync to merge.
                action.decision.step = DayStep::Keep;
                action.skipped = true;
                continue;
            }
            if (step == DayStep::MergeAside && !putAside(action.day, action.decision.aside))
                return false;
            if (writesHere(step))
                writes.push_back({action.day, action.decision.note.colour, action.decision.note.text});
        }
        if (!writes.empty()) {
            if (!m_parts.notes.WriteAppointments(writes))
                return failed(SyncMessage(m_parts.languageCode, SyncText::NotesNotSaved));
            m_result.notesChanged = true;
        }
        for (const SyncAction& action : m_actions) {
            if (action.skipped) {
                if (const auto base = m_base.find(action.day); base != m_base.end())
                    m_pending[base->second.href] = base->second;
                continue;
            }
            if (writesHere(action.decision.step))
                noteWritten(action.day, action.decision.note);
            if (action.decision.step != DayStep::DeleteHere && action.decision.step != DayStep::Forget)
                keepServerSide(action);
            count(action.decision.step);
        }
        return true;
    }

    bool changedSinceRead(Date day) const {
        const std::optional<DayNote> now = NoteOf(m_parts.notes, day);
        const auto read = m_here.find(day);
        const bool hasNow = now && !now->note.empty();
        if (!hasNow || read == m_here.end())
            return hasNow != (read != m_here.end());
        return NoteValue{now->note, now->colourIndex} != read->second;
    }

    // Events of other clients that are about to be rewritten: fetched first, so the rewrite keeps
    // what they hold besides the note (alarms, places, attendees).
    bool fetchPrevious() {
        std::vector<std::string> hrefs;
        for (const SyncAction& action : m_actions) {
            if (writesServer(action.decision.step) && action.decision.step != DayStep::DeleteOnServer &&
                !action.etag.empty() && action.uid != OwnUid(action.day) && !m_fetched.count(action.href))
                hrefs.push_back(action.href);
        }
        return fetch(hrefs);
    }

    bool applyServer() {
        int toSend = 0;
        for (const SyncAction& action : m_actions)
            toSend += writesServer(action.decision.step) ? 1 : 0;
        SyncProgress progress{0, toSend};
        if (m_parts.progress && toSend > 0)
            m_parts.progress(progress);
        for (SyncAction& action : m_actions) {
            if (!writesServer(action.decision.step))
                continue;
            if (!write(action))
                return save(), false;
            ++progress.sent;
            if (m_parts.progress)
                m_parts.progress(progress);
            if (progress.sent % SaveEvery == 0 && !save())
                return false;
        }
        return true;
    }

    // The token of the listing is from before this sync's own writes, so the next sync would list them
    // again. It moves on past them when the server's changes since the listing are exactly those
    // writes, each at the version its write got back; anything else (another client wrote meanwhile,
    // a version not known) keeps the token of the listing, so nothing another client did is skipped.
    void passOwnWrites() {
        if (m_written.empty() || m_next.syncToken.empty())
            return;
        ServerListing since;
        ServerFailure failure;
        if (!m_parts.server.changesSince(m_next.syncToken, since, failure) || since.whole || since.syncToken.empty())
            return;
        for (const ServerItem& item : since.items) {
            const auto own = m_written.find(item.href);
            if (own == m_written.end() || !own->second || own->second->empty() || *own->second != item.etag)
                return;
        }
        for (const std::string& href : since.removed) {
            const auto own = m_written.find(href);
            if (own == m_written.end() || own->second)
                return;
        }
        m_next.syncToken = since.syncToken;
    }

    // One write, and on a 412 the server's new version fetched, the day decided again and written.
    bool write(SyncAction& action) {
        for (int attempt = 0; attempt < WriteTries; ++attempt) {
            ServerFailure failure;
            const DayStep step = action.decision.step;
            if (step == DayStep::DeleteOnServer) {
                if (m_parts.server.remove(action.href, action.etag, failure) ||
                    failure.kind == ServerFailure::Kind::NotFound) {
                    m_pending.erase(action.href);
                    m_written[action.href] = std::nullopt;
                    ++m_result.deleted;
                    return true;
                }
            } else if (writesServer(step)) {
                const auto previous = m_fetched.find(action.href);
                const std::string text = m_parts.events.write(
                    EventOfNote(action.day, action.uid, action.decision.note),
                    previous == m_fetched.end() || action.etag.empty() ? std::string_view{} : previous->second.text);
                if (text.empty()) {
                    // A day the format cannot carry (after the year 3000) stays here alone.
                    ++m_result.leftAlone;
                    return true;
                }
                std::string etag;
                if (m_parts.server.put(action.href, text, action.etag, etag, failure)) {
                    m_pending[action.href] = {action.href, etag, action.uid, action.day, action.decision.note};
                    m_written[action.href] = etag;
                    m_fetched.erase(action.href);
                    ++m_result.sent;
                    return true;
                }
            } else {
                return true;
            }
            if (failure.kind != ServerFailure::Kind::Changed)
                return serverFailed(failure);
            if (!redecide(action))
                return false;
        }
        // Changed at every try: the next sync takes it up again.
        return true;
    }

    bool redecide(SyncAction& action) {
        m_fetched.erase(action.href);
        if (!fetch({action.href}))
            return false;
        std::optional<NoteValue> server;
        std::string etag;
        std::string uid = action.uid;
        if (const auto fetched = m_fetched.find(action.href); fetched != m_fetched.end()) {
            SyncedItem item = itemOf(action.href, fetched->second.etag);
            etag = item.etag;
            if (item.day != action.day) {
                // Another client made it something that is no note of this day: it stays as it is,
                // and the next sync gives the day a resource of its own.
                item.day.reset();
                leaveAlone(std::move(item));
                m_pending.erase(action.href);
                action.decision.step = DayStep::Keep;
                return true;
            }
            server = item.note;
            uid = item.uid;
        }
        const auto pending = m_pending.find(action.href);
        const std::optional<NoteValue> base =
            pending == m_pending.end() ? std::nullopt : std::optional<NoteValue>(pending->second.note);
        const std::optional<NoteValue> here = action.decision.step == DayStep::DeleteOnServer
                                                  ? std::nullopt
                                                  : std::optional<NoteValue>(action.decision.note);
        const DayDecision decision = DecideDay(here, base, server);
        if (writesHere(decision.step)) {
            if (changedSinceRead(action.day)) {
                action.decision.step = DayStep::Keep;
                return true;
            }
            if (!m_parts.notes.WriteAppointments({{action.day, decision.note.colour, decision.note.text}}))
                return failed(SyncMessage(m_parts.languageCode, SyncText::NotesNotSaved));
            m_result.notesChanged = true;
            noteWritten(action.day, decision.note);
        }
        if (decision.step == DayStep::MergeAside && !putAside(action.day, decision.aside))
            return false;
        count(decision.step);
        action.decision = decision;
        action.etag = etag;
        action.uid = uid;
        if (server)
            m_pending[action.href] = {action.href, etag, uid, action.day, *server};
        else
            m_pending.erase(action.href);
        return true;
    }

    void noteWritten(Date day, const NoteValue& note) {
        if (note.text.empty())
            m_here.erase(day);
        else
            m_here[day] = note;
    }

    bool putAside(Date day, const std::string& text) {
        std::string error;
        const std::string file = m_parts.files.putAside(day, text, error);
        if (file.empty())
            return failed(error);
        m_result.asideFile = file;
        return true;
    }

    void count(DayStep step) {
        switch (step) {
        case DayStep::Receive: ++m_result.received; break;
        case DayStep::Merge:
        case DayStep::MergeAside: ++m_result.merged; break;
        case DayStep::DeleteHere: ++m_result.deleted; break;
        default: break;
        }
    }

    bool save() {
        SyncState state = m_next;
        for (const auto& [href, item] : m_pending)
            state.items.push_back(item);
        std::string error;
        if (!m_parts.files.save(state, error))
            return failed(SyncMessage(m_parts.languageCode, SyncText::StateNotSaved, {error}));
        return true;
    }

    SyncParts m_parts;
    std::string m_url;
    SyncResult m_result;
    std::map<std::string, SyncedItem> m_known;   // the last pairing, by resource
    std::map<std::string, std::string> m_listed; // the server's resources now, and their versions
    std::map<std::string, ServerFetched> m_fetched;
    std::map<Date, NoteValue> m_here;
    std::map<Date, SyncedItem> m_base;
    std::map<Date, ServerNote> m_server;
    std::vector<SyncAction> m_actions;
    SyncState m_next;                            // the pairing to save: what is settled
    std::map<std::string, SyncedItem> m_pending; // notes of the pairing, by resource, as writes go
    // The resources this sync wrote, by path: the version each write got back, nothing for a deletion.
    std::map<std::string, std::optional<std::string>> m_written;
};

} // namespace

std::optional<std::map<Date, NoteValue>> ReadNotesForSync(const AppointmentStore& store, std::string& error) {
    NotesRead read = ReadNotesBetween(store, FirstNoteDay, LastNoteDay);
    if (!read.failure.empty()) {
        error = std::move(read.failure);
        return std::nullopt;
    }
    std::map<Date, NoteValue> notes;
    for (DayNote& note : read.notes) {
        if (!note.note.empty())
            notes.emplace(note.day, NoteValue{std::move(note.note), note.colourIndex});
    }
    return notes;
}

SyncResult RunSync(SyncParts parts, const std::string& url) { return Sync(parts, url).run(); }

std::string SyncSummary(const SyncResult& result) {
    return counted(result.sent, "note sent", "notes sent") + ", " + std::to_string(result.received) + " received, " +
           std::to_string(result.deleted) + " deleted, " + counted(result.merged, "day merged", "days merged") + ", " +
           counted(result.leftAlone, "event left as it is", "events left as they are");
}

} // namespace dayscape
