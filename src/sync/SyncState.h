// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What both sides held after the last sync with one collection: the pairing. A day whose note
// differs from it changed here, an event whose text differs from it changed on the server. Losing it
// is safe (the next sync matches by day and UID); it only makes the next sync merge instead of
// deleting.

#include "platform/Date.h"
#include "sync/NoteEvents.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dayscape {

// One resource of the collection as last seen.
struct SyncedItem {
    std::string href;
    std::string etag;
    std::string uid;
    std::optional<Date> day; // the note's day; nothing for an event that is no note, left as it is
    NoteValue note;          // the note both sides held
    bool operator==(const SyncedItem&) const = default;
};

struct SyncState {
    std::string url;
    std::string syncToken; // the server's sync-collection token of the last listing
    std::string ctag;      // the collection's ctag, for servers without sync-collection
    std::vector<SyncedItem> items;
    bool operator==(const SyncState&) const = default;
};

// The state as text, one item a line, every field escaped so no text can break a line or a field.
std::string WriteSyncState(const SyncState& state);
// Nothing when the text is not a state written by WriteSyncState (another version, cut short...):
// the sync then starts a new pairing, which is safe.
std::optional<SyncState> ReadSyncState(std::string_view text);

} // namespace dayscape
