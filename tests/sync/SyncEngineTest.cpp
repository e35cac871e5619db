// SPDX-License-Identifier: GPL-3.0-or-later
// The whole sync on the notes of a settings file in memory and a collection in memory, with the
// events read and written by libical as the real sync does: what a request that fails or meets a
// change half-way leaves behind, and what the next sync makes of it.
#include "sync/SyncEngine.h"

#include "appointments/NoteCommands.h"
#include "core/MainState.h"
#include "platform/ical/IcalServerEvents.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace dayscape;
using dayscape::test::MemoryProfile;

namespace {

// A collection: resources by path, each ETag new at every write; a write can fail or be raced.
class MemoryCollection final : public CalendarServer {
public:
    // The ETag is kept with its quotes, as a server sends it, so tests and engine compare it as an
    // opaque string.
    struct Resource {
        std::string etag;
        std::string text;
    };
    std::map<std::string, Resource> resources;
    // Called before a write is carried out, as another client would change the resource first.
    std::function<void(const std::string& href)> beforeWrite;
    // Called once for each fetch request, before the resources are read, so what it changes comes
    // after the listing but before the answer.
    std::function<void()> beforeFetch;
    bool textInListing = false;   // the listing carries each resource's text, as a sync-collection can
    bool tokens = false;          // a sync-collection: a listing with a token gives what changed since
    int lastListed = 0;           // resources in the last listing of changes, removed ones included
    int writesBeforeFailure = -1; // the connection breaks at that write; -1 never
    // Counts writes that reached the collection, those refused over their ETag included. A write
    // cut off by writesBeforeFailure is not counted.
    int writes = 0;
    int listings = 0;
    int fetches = 0;

    // One counter gives both the ETag and the version in m_changed: the first store of a new
    // collection makes ETag "1" in quotes and version 1. Storing this way skips writable(), so a
    // beforeWrite hook may call it without calling itself again, and it does not count as a write.
    void store(const std::string& href, const std::string& text) {
        resources[href] = {"\"" + std::to_string(++m_version) + "\"", text};
        m_changed[href] = m_version;
    }

    // Removes a resource, as another client would.
    void drop(const std::string& href) {
        // The path stays in m_changed after the resource is gone. That is how changes() can report
        // it as removed; erasing from resources alone leaves no trace for a token listing.
        resources.erase(href);
        m_changed[href] = ++m_version;
    }

    // With tokens on, a non-empty token is answered with the changes since then; otherwise the
    // whole collection is listed. Either way it counts as one listing, because changes() does not
    // count itself.
    bool list(const std::string& token, const std::string&, ServerListing& listing, ServerFailure& failure) override {
        ++listings;
        if (tokens && !token.empty())
            return changes(token, listing, failure);
        listing = {};
        for (const auto& [href, resource] : resources)
            listing.items.push_back({href, resource.etag, textInListing ? resource.text : std::string()});
        // The token is the current version in decimal, "0" for a collection never written to. An
        // empty one says that the server gives no tokens.
        listing.syncToken = tokens ? std::to_string(m_version) : std::string();
        return true;
    }
    // Without tokens this returns false and leaves failure as it was, yet the call still counts as
    // a request.
    bool changesSince(const std::string& token, ServerListing& listing, ServerFailure& failure) override {
        ++listings;
        return tokens && changes(token, listing, failure);
    }
    bool fetch(const std::vector<std::string>& hrefs, std::vector<ServerFetched>& fetched, ServerFailure&) override {
        ++fetches;
        if (beforeFetch)
            beforeFetch();
        // A path that no longer exists is left out and the fetch still succeeds, so the caller may
        // get fewer answers than it asked for.
        for (const std::string& href : hrefs) {
            if (const auto found = resources.find(href); found != resources.end())
                fetched.push_back({href, found->second.etag, found->second.text});
        }
        return true;
    }
    bool put(const std::string& href, const std::string& text, const std::string& etag, std::string& newEtag,
             ServerFailure& failure) override {
        // This has to come before the lookup: beforeWrite runs inside it, and what another client
        // does there must already be visible when the ETag is compared.
        if (!writable(href, failure))
            return false;
        const auto found = resources.find(href);
        // An empty ETag asks for a creation, which is refused if the path exists. Any other ETag
        // asks for an update, which needs the resource to exist with that very ETag. With "1"
        // stored, an update against "1" succeeds and makes a newer ETag, so a second update
        // against "1" is answered Changed.
        if (etag.empty() ? found != resources.end() : found == resources.end() || found->second.etag != etag)
            return changed(failure);
        store(href, text);
        newEtag = resources[href].etag;
        return true;
    }
    bool remove(const std::string& href, const std::string& etag, ServerFailure& failure) override {
        if (!writable(href, failure))
            return false;
        const auto found = resources.find(href);
        // A resource that is already gone is reported as NotFound, apart from Changed, so that the
        // caller can tell a finished deletion from a conflict.
        if (found == resources.end()) {
            failure = {ServerFailure::Kind::NotFound, "gone"};
            return false;
        }
        if (found->second.etag != etag)
            return changed(failure);
        drop(href);
        return true;
    }
    std::string hrefOf(const std::string& name) const override { return "/cal/" + name; }
    // Tests take the difference of two readings, since the counters run on for the life of the
    // collection.
    int requests() const override { return listings + fetches + writes; }

private:
    bool writable(const std::string& href, ServerFailure& failure) {
        // The limit is compared with the total so far. With 12, the writes that find the counter
        // at 0 to 11 pass and the thirteenth fails; the counter then stays at 12, so later ones
        // fail too until the test changes the limit. As the counter starts at 0, -1 never matches.
        if (writesBeforeFailure == writes) {
            failure = {ServerFailure::Kind::Unreachable, "cannot reach the server: connection closed"};
            return false;
        }
        ++writes;
        if (beforeWrite)
            beforeWrite(href);
        return true;
    }
    static bool changed(ServerFailure& failure) {
        failure = {ServerFailure::Kind::Changed, "changed"};
        return false;
    }
    bool changes(const std::string& token, ServerListing& listing, ServerFailure&) {
        // The token must be a number made by an earlier listing. list() sends an empty token to
        // the whole listing instead, because std::stoi throws on it.
        const int since = std::stoi(token);
        listing = {};
        // Marks the listing as partial: a path it does not name is unchanged, not deleted.
        listing.whole = false;
        // Each path has one entry with its latest version, so several changes to one resource are
        // listed once. With versions a=1, b=3 and token "2", only b is listed; a change at the
        // token's own version is already known to its holder.
        for (const auto& [href, version] : m_changed) {
            if (version <= since)
                continue;
            if (const auto found = resources.find(href); found != resources.end())
                listing.items.push_back({href, found->second.etag, textInListing ? found->second.text : std::string()});
            else
                listing.removed.push_back(href);
        }
        listing.syncToken = std::to_string(m_version);
        // Set only here, so a whole listing leaves the former value standing.
        lastListed = static_cast<int>(listing.items.size() + listing.removed.size());
        return true;
    }
    int m_version = 0;
    std::map<std::string, int> m_changed; // the version at which each resource last changed
};

// Keeps the pairing between two syncs of one machine. An empty state stands for a machine that
// never synced or lost its pairing; the paths passed in are ignored, so each machine needs its own
// object.
class MemorySyncFiles final : public SyncFiles {
public:
    std::optional<SyncState> state;
    std::vector<std::string> aside;
    std::optional<SyncState> load(const std::string&) override { return state; }
    bool save(const SyncState& s, std::string&) override {
        state = s;
        return true;
    }
    std::string putAside(Date day, const std::string& text, std::string&) override {
        // Each text is recorded as a line such as "2027-01-05: text", so a test can check the day
        // and the words together.
        aside.push_back(IsoDate(day) + ": " + text);
        return "/config/Orbe-sync-kept.txt";
    }
};

// The notes in memory, and a settings file that can stop being readable.
class NotesProfile final : public ProfileService {
public:
    std::string readPrivate(std::string_view section, std::string_view key, std::string_view fallback, int readSize,
                            const std::string& file) const override {
        // An unreadable file gives the fallback, just as a missing key does. Only readFailure()
        // tells the two apart, so a caller that does not ask it would see a file with no notes.
        return unreadable.empty() ? notes.readPrivate(section, key, fallback, readSize, file) : std::string(fallback);
    }
    bool writePrivate(std::string_view section, std::string_view key, std::string_view value,
                      const std::string& file) override {
        // Writes go through even while the file is unreadable; making them fail is a separate
        // switch, failWrites in notes.
        return notes.writePrivate(section, key, value, file);
    }
    std::vector<std::string> keysOf(std::string_view section, const std::string& file) const override {
        return unreadable.empty() ? notes.keysOf(section, file) : std::vector<std::string>{};
    }
    std::string readFailure(const std::string&) const override { return unreadable; }
    std::string readSystem(std::string_view section, std::string_view key, std::string_view fallback,
                           int readSize) const override {
        return notes.readSystem(section, key, fallback, readSize);
    }
    bool writeSystem(std::string_view section, std::string_view key, std::string_view value) override {
        return notes.writeSystem(section, key, value);
    }
    std::string windowsDirectory() const override { return notes.windowsDirectory(); }
    WriteFailure lastWriteFailure() const override { return notes.lastWriteFailure(); }

    MemoryProfile notes;
    std::string unreadable; // why the file cannot be read; "" while it can
};

// One machine: its settings file and its pairing.
struct Machine {
    Machine() { state.SettingsDir = "/config/"; }
    NotesProfile profile;
    MainState state;
    // Built from profile and state, so it must stay declared after them: members are initialised
    // in the order of their declaration.
    AppointmentStore store{profile, state};
    MemorySyncFiles files;

    // Each call is one complete sync. The pairing stays in files from call to call, and two
    // machines share nothing but the server passed in.
    SyncResult sync(MemoryCollection& server) { return RunSync({server, events, store, files}, "https://host/cal/"); }
    // An empty text removes the day's note, which is how the tests below delete one.
    void set(Date day, const std::string& text, int colour = 0) { SetNote(store, day, colour, text); }
    // A day without a note gives "", so a deleted note is checked by comparing with the empty
    // string.
    std::string note(Date day) const {
        const std::optional<DayNote> note = NoteOf(store, day);
        return note ? note->note : "";
    }
    IcalServerEvents events{0, "-//Dayscape//Test//EN"};
};

const Date Jan4{2027, 1, 4}, Jan5{2027, 1, 5}, Jan6{2027, 1, 6};

// The note a resource of the collection holds.
std::string serverNote(const MemoryCollection& server, const std::string& href) {
    // "(none)" marks a missing resource, so that it cannot be mistaken for an event with an empty
    // text.
    const auto found = server.resources.find(href);
    if (found == server.resources.end())
        return "(none)";
    // Summary and description are joined into a note by the program's own function, so the tests
    // compare notes and not iCalendar text: the summary "Phone" with the description "roof" reads
    // as "Phone\nroof".
    const auto event = IcalServerEvents(0, "").read(found->second.text);
    return NoteFromEventText(event.summary, event.description);
}

// The text of a note's own event, as another machine of the user's would write it.
std::string ownEventText(Date day, const std::string& note) {
    // The UID is the one a machine derives from the day, so the event counts as the day's own and
    // not as a foreign one.
    return IcalServerEvents(0, "").write(EventOfNote(day, OwnUid(day), {note, 0}), "");
}

// start is one property without its line end, which is added here; rest is pasted as it is, so
// each of its lines must bring its own CRLF. A start with VALUE=DATE makes an all-day event, one
// with a time makes an event that is no note.
std::string phoneEvent(const char* uid, const char* start, const char* rest) {
    return std::string("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:") + uid +
           "\r\nDTSTAMP:20270101T000000Z\r\n" + start + "\r\n" + rest + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

} // namespace

TEST(SyncEngine, TwoMachinesAndAPhoneEndWithTheSameNotesAndNoWordLost) {
    MemoryCollection server;
    Machine a, b;
    a.set(Jan4, "Dentist 10:00", 1);
    a.set(Jan5, "Trip\nbring the map");
    SyncResult result = a.sync(server);
    ASSERT_EQ(result.status, SyncResult::Status::Completed) << result.message;
    EXPECT_EQ(result.summary, "2 notes sent, 0 received, 0 deleted, 0 days merged, 0 events left as they are");

    // Nothing changed: the listing alone, no fetch, no write.
    const int before = server.requests();
    EXPECT_EQ(a.sync(server).summary, "0 notes sent, 0 received, 0 deleted, 0 days merged, 0 events left as they are");
    EXPECT_EQ(server.requests() - before, 1);

    b.set(Jan4, "Call the bank");
    server.store("/cal/phone.ics",
                 phoneEvent("phone-1", "DTSTART;VALUE=DATE:20270106", "SUMMARY:Phone\r\nDESCRIPTION:roof\r\n"));
    server.store("/cal/meeting.ics", phoneEvent("m-1", "DTSTART:20270106T090000Z", "SUMMARY:Meeting\r\n"));
    result = b.sync(server);
    // The counts overlap. The 4th holds different texts on both sides and no pairing, so it is
    // merged and the result sent: 1 merged and 1 sent. The 5th and the phone's 6th are the 2
    // received, and the meeting at 09:00 is the event left alone.
    EXPECT_EQ(result.summary, "1 note sent, 2 received, 0 deleted, 1 day merged, 1 event left as it is");
    EXPECT_EQ(b.note(Jan4), "Call the bank\nDentist 10:00");
    EXPECT_EQ(b.note(Jan6), "Phone\nroof");
    EXPECT_EQ(serverNote(server, "/cal/20270104@dayscape.ics"), "Call the bank\nDentist 10:00");

    // This machine did not change the 4th since its own sync, so it simply receives the text that
    // the other one merged.
    a.sync(server);
    EXPECT_EQ(a.note(Jan4), "Call the bank\nDentist 10:00");
    EXPECT_EQ(a.note(Jan6), "Phone\nroof");
    // The phone's day is written back where it is, never as a second event of the day.
    a.set(Jan6, "Phone\nroof and gutter");
    EXPECT_EQ(a.sync(server).sent, 1);
    EXPECT_EQ(serverNote(server, "/cal/phone.ics"), "Phone\nroof and gutter");
    EXPECT_FALSE(server.resources.count("/cal/20270106@dayscape.ics"));
    EXPECT_NE(server.resources["/cal/phone.ics"].text.find("UID:phone-1"), std::string::npos);
}

TEST(SyncEngine, AChangeOnTheServerBetweenListingAndWritingIsFetchedMergedAndWrittenAgain) {
    struct Case {
        const char* what;
        bool paired; // the day was synced before: an update with If-Match, else a creation
    };
    // The race ends in Changed by either branch of put(): the update carries an ETag that is no
    // longer current, and the creation finds the path taken.
    for (const Case c : {Case{"update", true}, Case{"creation", false}}) {
        MemoryCollection server;
        Machine a;
        const std::string href = "/cal/20270105@dayscape.ics";
        if (c.paired) {
            a.set(Jan5, "Trip");
            a.sync(server);
        }
        a.set(Jan5, "Trip by train");
        bool raced = false;
        // The other client writes only once. The engine writes the same path again after merging,
        // and a hook that fired each time would make every attempt stale.
        server.beforeWrite = [&](const std::string& written) {
            if (written != href || raced)
                return;
            raced = true;
            server.store(href, ownEventText(Jan5, "Trip by car"));
        };
        const SyncResult result = a.sync(server);
        ASSERT_EQ(result.status, SyncResult::Status::Completed) << c.what << ": " << result.message;
        // This machine's text comes first in a merge. Both lines are kept because neither text
        // contains the other.
        EXPECT_EQ(a.note(Jan5), "Trip by train\nTrip by car") << c.what;
        EXPECT_EQ(serverNote(server, href), "Trip by train\nTrip by car") << c.what;
        EXPECT_EQ(result.merged, 1) << c.what;
        // And the next sync finds both sides alike.
        server.beforeWrite = {};
        EXPECT_EQ(a.sync(server).summary,
                  "0 notes sent, 0 received, 0 deleted, 0 days merged, 0 events left as they are")
            << c.what;
    }
}

TEST(SyncEngine, AFirstSyncStoppedHalfWayGoesOnWhereItStopped) {
    MemoryCollection server;
    Machine a;
    for (int day = 1; day <= 30; ++day)
        a.set({2027, 3, day}, "note " + std::to_string(day));
    // Twelve of the thirty notes get through, and the thirteenth write breaks the connection.
    server.writesBeforeFailure = 12;
    const SyncResult stopped = a.sync(server);
    EXPECT_EQ(stopped.status, SyncResult::Status::Failed);
    EXPECT_EQ(stopped.message, "cannot reach the server: connection closed");
    EXPECT_EQ(server.resources.size(), 12u);

    server.writesBeforeFailure = -1;
    // The counter is not reset between syncs, so the resumed one is measured by difference: 30 -
    // 12 = 18 writes, none of them spent on a note already there.
    const int writesBefore = server.writes;
    const SyncResult resumed = a.sync(server);
    ASSERT_EQ(resumed.status, SyncResult::Status::Completed) << resumed.message;
    EXPECT_EQ(resumed.sent, 18);
    EXPECT_EQ(server.writes - writesBefore, 18);
    EXPECT_EQ(server.resources.size(), 30u);

    // Without the pairing the next sync matches by day and UID: nothing doubled, nothing sent.
    a.files.state.reset();
    const SyncResult lost = a.sync(server);
    EXPECT_EQ(lost.summary, "0 notes sent, 0 received, 0 deleted, 0 days merged, 0 events left as they are");
}

TEST(SyncEngine, ANoteSavedHereWhileTheSyncRunsIsNotOverwritten) {
    MemoryCollection server;
    Machine a;
    a.set(Jan5, "Trip");
    a.sync(server);
    // The listing shows a new ETag but carries no text, as textInListing is off. The sync
    // therefore has to fetch, and that fetch gives the hook its moment.
    server.store("/cal/20270105@dayscape.ics", ownEventText(Jan5, "Trip by car"));
    // The window saves the day while the sync waits for the server's events.
    server.beforeFetch = [&] { a.set(Jan5, "Trip by train"); };
    a.sync(server);
    EXPECT_EQ(a.note(Jan5), "Trip by train");
    // The day is left alone on both sides: writing the server's text here would lose the new note,
    // and sending the new note would lose the server's change.
    EXPECT_EQ(serverNote(server, "/cal/20270105@dayscape.ics"), "Trip by car");
    server.beforeFetch = {};
    // Both sides have now moved away from "Trip", so this sync sees an ordinary conflict and
    // merges it.
    const SyncResult next = a.sync(server);
    EXPECT_EQ(next.merged, 1);
    EXPECT_EQ(a.note(Jan5), "Trip by train\nTrip by car");
}

TEST(SyncEngine, AServerThatFailsLeavesTheNotesAsTheyWere) {
    MemoryCollection server;
    Machine a;
    a.set(Jan5, "Trip");
    a.sync(server);
    server.store("/cal/20270104@dayscape.ics", ownEventText(Jan4, "From the phone"));
    // What fails here is the write to this machine's settings file, after the server has handed
    // over the new event.
    a.profile.notes.failWrites = true;
    const SyncResult result = a.sync(server);
    EXPECT_EQ(result.status, SyncResult::Status::Failed);
    EXPECT_EQ(a.note(Jan4), "");
    a.profile.notes.failWrites = false;
    // The event must still count as new. Had the failed sync recorded it as paired, the empty day
    // here would look like a note deleted by the user, and the event would be deleted on the
    // server.
    EXPECT_EQ(a.sync(server).received, 1);
    EXPECT_EQ(a.note(Jan4), "From the phone");
}

TEST(SyncEngine, ASettingsFileThatCannotBeReadIsNeverTakenForDeletedNotes) {
    MemoryCollection server;
    Machine a;
    a.set(Jan4, "one");
    a.set(Jan5, "two");
    a.sync(server);
    // From here on the store finds no notes while the pairing still lists two, which looks exactly
    // like two deletions unless the read failure is checked first.
    a.profile.unreadable = "Orbe.INI changed while it was read";
    const SyncResult result = a.sync(server);
    EXPECT_EQ(result.status, SyncResult::Status::Failed);
    EXPECT_EQ(result.message, "Orbe.INI changed while it was read");
    EXPECT_EQ(server.resources.size(), 2u);
    // These are the two creations of the first sync; the failed one added no write.
    EXPECT_EQ(server.writes, 2);
    a.profile.unreadable.clear();
    EXPECT_EQ(a.sync(server).summary, "0 notes sent, 0 received, 0 deleted, 0 days merged, 0 events left as they are");
}

TEST(SyncEngine, ChangesWhoseTextTheListingCarriedAreNotFetchedAgain) {
    MemoryCollection server;
    Machine a;
    a.set(Jan5, "Trip");
    a.sync(server);
    server.store("/cal/20270105@dayscape.ics", ownEventText(Jan5, "Trip by car"));
    // Switched on only after the first sync, so the changed event is the first whose text arrives
    // with the listing.
    server.textInListing = true;
    const int fetchesBefore = server.fetches;
    EXPECT_EQ(a.sync(server).received, 1);
    EXPECT_EQ(a.note(Jan5), "Trip by car");
    EXPECT_EQ(server.fetches, fetchesBefore);
}

TEST(SyncEngine, TextsTooLongToMergeKeepThisMachinesNoteAndPutTheServersAside) {
    MemoryCollection server;
    Machine a;
    a.set(Jan5, "Trip");
    a.sync(server);
    // Joined by a line break the two texts would take 130 + 1 + 130 = 261 characters, more than a
    // note can hold.
    const std::string mine(130, 'm');
    const std::string theirs(130, 't');
    a.set(Jan5, mine);
    server.store("/cal/20270105@dayscape.ics", ownEventText(Jan5, theirs));
    const SyncResult result = a.sync(server);
    ASSERT_EQ(result.status, SyncResult::Status::Completed) << result.message;
    EXPECT_EQ(a.note(Jan5), mine);
    // The server's event is overwritten with this machine's note, so both sides agree again; the
    // replaced text survives only in the file put aside.
    EXPECT_EQ(serverNote(server, "/cal/20270105@dayscape.ics"), mine);
    EXPECT_EQ(a.files.aside, std::vector<std::string>{"2027-01-05: " + theirs});
    EXPECT_EQ(result.asideFile, "/config/Orbe-sync-kept.txt");
}

TEST(SyncEngine, ACalendarEmptiedOnTheServerIsANewPairingThatDeletesNoNote) {
    MemoryCollection server;
    Machine a;
    a.set(Jan4, "one");
    a.set(Jan5, "two");
    a.sync(server);
    // Emptied directly and not through drop(). That is enough here, since tokens are off and each
    // listing is built from resources alone.
    server.resources.clear();
    const SyncResult result = a.sync(server);
    EXPECT_EQ(result.summary, "2 notes sent, 0 received, 0 deleted, 0 days merged, 0 events left as they are");
    EXPECT_EQ(a.note(Jan4), "one");
    // One event deleted on the server while others stay is a deletion, and the note goes.
    server.resources.erase("/cal/20270104@dayscape.ics");
    EXPECT_EQ(a.sync(server).deleted, 1);
    EXPECT_EQ(a.note(Jan4), "");
    EXPECT_EQ(a.note(Jan5), "two");
}

TEST(SyncEngine, OfTwoOneDayEventsOfADayOneIsTheNoteAndTheOtherStaysAsItIs) {
    MemoryCollection server;
    Machine a;
    server.store("/cal/a.ics", phoneEvent("a", "DTSTART;VALUE=DATE:20270105", "SUMMARY:First\r\n"));
    server.store("/cal/b.ics", phoneEvent("b", "DTSTART;VALUE=DATE:20270105", "SUMMARY:Second\r\n"));
    const SyncResult result = a.sync(server);
    // Only one event can be the note of the 5th. The other is counted as left alone, not merged
    // into the day.
    EXPECT_EQ(result.summary, "0 notes sent, 1 received, 0 deleted, 0 days merged, 1 event left as it is");
    EXPECT_EQ(a.note(Jan5), "First");
    // The edit must go to the event that was paired, so a.ics changes and b.ics keeps its text.
    a.set(Jan5, "First, edited");
    a.sync(server);
    EXPECT_EQ(serverNote(server, "/cal/a.ics"), "First, edited");
    EXPECT_EQ(serverNote(server, "/cal/b.ics"), "Second");
}

TEST(SyncEngine, ASyncAfterOneThatWroteListsNothingWhenNoOneElseWrote) {
    struct Case {
        const char* what;
        // A change made after the first sync, for a second sync that writes; none: the first sync alone.
        std::function<void(Machine&, MemoryCollection&)> change;
    };
    const Case cases[] = {
        {"first sync", nullptr},
        {"note sent", [](Machine& a, MemoryCollection&) { a.set(Jan5, "Trip by train"); }},
        {"note deleted", [](Machine& a, MemoryCollection&) { a.set(Jan4, ""); }},
        {"day merged",
         [](Machine& a, MemoryCollection& server) {
             a.set(Jan5, "Trip by train");
             server.store("/cal/20270105@dayscape.ics", ownEventText(Jan5, "Trip by car"));
         }},
    };
    for (const Case& c : cases) {
        MemoryCollection server;
        server.tokens = true;
        Machine a;
        a.set(Jan4, "Dentist");
        a.set(Jan5, "Trip");
        ASSERT_EQ(a.sync(server).status, SyncResult::Status::Completed) << c.what;
        // The first case holds an empty std::function, which tests false here and must not be
        // called.
        if (c.change) {
            c.change(a, server);
            const SyncResult wrote = a.sync(server);
            ASSERT_EQ(wrote.status, SyncResult::Status::Completed) << c.what << ": " << wrote.message;
            // Makes sure that the second sync really wrote; otherwise the checks below would prove
            // nothing about a sync that follows a write.
            ASSERT_GT(wrote.sent + wrote.deleted, 0) << c.what;
        }
        const int before = server.requests();
        EXPECT_EQ(a.sync(server).summary,
                  "0 notes sent, 0 received, 0 deleted, 0 days merged, 0 events left as they are")
            << c.what;
        // A sync's own writes raise the server's version past the token of its opening listing. In
        // the first case that listing gives "0" and the two notes make versions 1 and 2; keeping
        // "0" would list both again, so the token kept must also cover the sync's own writes.
        EXPECT_EQ(server.lastListed, 0) << c.what;
        EXPECT_EQ(server.requests() - before, 1) << c.what;
    }
}

TEST(SyncEngine, AWriteOfAnotherClientWhileASyncWritesIsSeenByTheNextSync) {
    struct Case {
        const char* what;
        std::function<void(MemoryCollection&)> other; // done as the sync writes its second note
        const char* next;                             // the next sync's summary
    };
    // Declared before the cases because their lambdas capture it by reference.
    const std::string own4 = "/cal/20270104@dayscape.ics";
    const Case cases[] = {
        {"an event of its own",
         [](MemoryCollection& server) {
             server.store("/cal/phone.ics", phoneEvent("phone-1", "DTSTART;VALUE=DATE:20270106", "SUMMARY:Roof\r\n"));
         },
         "0 notes sent, 1 received, 0 deleted, 0 days merged, 0 events left as they are"},
        {"the note just sent",
         [&](MemoryCollection& server) { server.store(own4, ownEventText(Jan4, "Dentist 11:00")); },
         "0 notes sent, 1 received, 0 deleted, 0 days merged, 0 events left as they are"},
        {"the note just sent, deleted", [&](MemoryCollection& server) { server.drop(own4); },
         "0 notes sent, 0 received, 1 deleted, 0 days merged, 0 events left as they are"},
    };
    for (const Case& c : cases) {
        MemoryCollection server;
        server.tokens = true;
        Machine a;
        a.set(Jan4, "Dentist");
        a.set(Jan5, "Trip");
        // The hook fires on the write for the 5th, once the 4th is stored. The 4th is then version
        // 1, the other client's change version 2 and the 5th version 3. Keeping token "3" without
        // noticing version 2 would hide that change from later syncs.
        server.beforeWrite = [&](const std::string& href) {
            if (href != own4)
                c.other(server);
        };
        ASSERT_EQ(a.sync(server).sent, 2) << c.what;
        server.beforeWrite = {};
        EXPECT_EQ(a.sync(server).summary, c.next) << c.what;
        // The change is taken over once; a third sync finds nothing left to do.
        EXPECT_EQ(a.sync(server).summary,
                  "0 notes sent, 0 received, 0 deleted, 0 days merged, 0 events left as they are")
            << c.what;
    }
}
