// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The decisions of a sync, as data: from the notes here, what both sides held after the last sync
// and what the server holds now, one step for every day. Nothing here touches the file or the
// network, so every rule can be tried as a row of a table.

#include "platform/Date.h"
#include "sync/NoteEvents.h"
#include "sync/SyncState.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dayscape {

enum class DayStep {
    Keep,           // both sides hold the same note: nothing to send
    Send,           // the server gets the note here (created, updated or made again)
    Receive,        // the note here becomes the server's
    Merge,          // changed on both sides: both get both texts, this machine's first
    MergeAside,     // changed on both sides and both texts do not fit a note: this machine's text is
                    // kept on both sides and the server's is put aside in a file
    DeleteOnServer, // emptied here, unchanged there
    DeleteHere,     // deleted there, unchanged here
    Forget,         // gone on both sides
};

struct DayDecision {
    DayStep step = DayStep::Keep;
    NoteValue note;    // what both sides hold after the step (empty for the deletions and Forget)
    std::string aside; // MergeAside: the server's text that the note could not take
    bool operator==(const DayDecision&) const = default;
};

// One day: here and server are the note of each side (nothing: no note there), base the note both
// held after the last sync (nothing: never synced, or the pairing is new or was lost). Without a
// base, nothing is deleted because one side lacks it.
DayDecision DecideDay(const std::optional<NoteValue>& here, const std::optional<NoteValue>& base,
                      const std::optional<NoteValue>& server);

// Both texts on their own lines, this machine's first; one that already holds the other (the same
// edit seen twice, or one side's addition to the other) is taken alone.
std::string MergeTexts(const std::string& here, const std::string& server);

// An event of the collection that is a day's note.
struct ServerNote {
    std::string href;
    std::string etag;
    std::string uid;
    NoteValue note;
};

struct SyncAction {
    Date day;
    DayDecision decision;
    // The resource the step writes or deletes: the server's event of the day, else the one last
    // synced, else a new one of the day's own name.
    std::string href;
    std::string etag; // the version it replaces; "" to create it
    std::string uid;
    bool skipped = false; // the note here changed while the sync ran: left for the next one
};

// A step for every day with a note on either side or in the pairing, Keep included, in date order.
std::vector<SyncAction> PlanSync(const std::map<Date, NoteValue>& here, const std::map<Date, SyncedItem>& base,
                                 const std::map<Date, ServerNote>& server, const std::string& collectionPath);

} // namespace dayscape
