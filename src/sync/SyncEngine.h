// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One two-way sync of the notes with a collection, in two phases: first everything is listed and
// every day gets its step (SyncPlan.h), then the steps are carried out, the notes here in one change
// of the settings file, then the server's writes one by one. The pairing is saved as the writes go,
// so a sync stopped anywhere goes on where it stopped.

#include "appointments/AppointmentStore.h"
#include "platform/CalendarServer.h"
#include "platform/NoteSync.h"
#include "sync/NoteEvents.h"
#include "sync/SyncState.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace dayscape {

// Where the pairing and the texts a merge could not keep are written.
class SyncFiles {
public:
    virtual ~SyncFiles() = default;
    // The pairing last saved for url; nothing when there is none or it cannot be read.
    virtual std::optional<SyncState> load(const std::string& url) = 0;
    // Replaces the pairing whole, or leaves the old one and says why.
    virtual bool save(const SyncState& state, std::string& error) = 0;
    // Keeps a server's text of day that a merged note could not take; the file's name, "" and error
    // when it could not be kept.
    virtual std::string putAside(Date day, const std::string& text, std::string& error) = 0;
};

// The notes of every day that has text. FIXME: reads the file key by key; a sync must start from one
// snapshot of the settings file known to be whole (a file rewritten meanwhile would show notes
// missing, which the sync takes for deleted), and the profile service offers no such read yet. This
// is the one place that reads the notes for a sync.
std::optional<std::map<Date, NoteValue>> ReadNotesForSync(const AppointmentStore& store, std::string& error);

struct SyncParts {
    CalendarServer& server;
    const ServerEventText& events;
    AppointmentStore& notes;
    SyncFiles& files;
    std::function<void(const SyncProgress&)> progress = {};
    int languageCode = 1; // of the messages: French 33, Spanish 34, else English
};

// Fetches at most this many resources in one calendar-multiget.
inline constexpr std::size_t FetchBatch = 200;
// The pairing is saved after this many writes to the server, and at the end.
inline constexpr int SaveEvery = 100;
// A resource that keeps changing under the sync (412 each time) is left for the next sync after
// this many tries.
inline constexpr int WriteTries = 3;

SyncResult RunSync(SyncParts parts, const std::string& url);

// "3 notes sent, 2 received, 1 deleted, 1 day merged, 4 events left as they are".
std::string SyncSummary(const SyncResult& result);

} // namespace dayscape
