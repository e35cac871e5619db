// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncPlan.h"

#include "appointments/NoteCommands.h"

#include <set>

namespace dayscape {

namespace {

// A step that makes both sides hold note, from what each holds now.
DayDecision towards(const NoteValue& note, const std::optional<NoteValue>& here,
                    const std::optional<NoteValue>& server) {
    // An empty optional never equals a note, so a side without one always counts as needing the
    // write. With the note here and nothing on the server, the first two tests settle on Send.
    if (here == note && server == note)
        return {DayStep::Keep, note, {}};
    if (here == note)
        return {DayStep::Send, note, {}};
    if (server == note)
        return {DayStep::Receive, note, {}};
    // Neither side holds the note yet, so both have to be written.
    return {DayStep::Merge, note, {}};
}

// The joined note goes back through towards(), so a merge can shrink to a one-way step. With
// "Dentist" here, "Dentist 10:00" on the server and the same colour, the result is the server's
// own note and the step is Receive. With different colours it stays Merge, because this side's
// colour has to reach the server too.
DayDecision merged(const NoteValue& here, const NoteValue& server) {
    NoteValue both{MergeTexts(here.text, server.text), here.colour};
    if (!WhyNoteWouldNotReadBack(both.text))
        return towards(both, here, server);
    // Only the server's text is put aside; its colour is dropped.
    return {DayStep::MergeAside, here, server.text};
}

} // namespace

std::string MergeTexts(const std::string& here, const std::string& server) {
    // An empty text is found in any other, so merging with one returns the other text without a
    // stray line break.
    if (here.find(server) != here.npos)
        return here;
    if (server.find(here) != server.npos)
        return server;
    return here + '\n' + server;
}

DayDecision DecideDay(const std::optional<NoteValue>& here, const std::optional<NoteValue>& base,
                      const std::optional<NoteValue>& server) {
    // Two empty optionals compare equal, which gives Forget. Testing this before the base means
    // the same edit made on both sides is Keep, not a merge.
    if (here == server)
        return here ? DayDecision{DayStep::Keep, *here, {}} : DayDecision{DayStep::Forget, {}, {}};
    if (!base) {
        // Nothing is known of the last sync: what one side lacks was never deleted there.
        if (!server)
            return {DayStep::Send, *here, {}};
        if (!here)
            return {DayStep::Receive, *server, {}};
        return merged(*here, *server);
    }
    // A missing note differs from a present base, so a deletion counts as a change. The sides
    // differ from each other here, so at least one of these is true.
    const bool changedHere = here != base;
    const bool changedThere = server != base;
    if (!changedThere)
        return here ? DayDecision{DayStep::Send, *here, {}} : DayDecision{DayStep::DeleteOnServer, {}, {}};
    if (!changedHere)
        return server ? DayDecision{DayStep::Receive, *server, {}} : DayDecision{DayStep::DeleteHere, {}, {}};
    // Changed on both sides. A deletion on one side loses to the change on the other.
    if (!here)
        return {DayStep::Receive, *server, {}};
    // Both cannot be missing at this point, as equal sides have already returned; the dereference
    // below relies on that.
    if (!server)
        return {DayStep::Send, *here, {}};
    return merged(*here, *server);
}

std::vector<SyncAction> PlanSync(const std::map<Date, NoteValue>& here, const std::map<Date, SyncedItem>& base,
                                 const std::map<Date, ServerNote>& server, const std::string& collectionPath) {
    // The set drops days found in several maps and keeps the rest sorted, which gives the actions
    // their date order.
    std::set<Date> days;
    for (const auto& [day, note] : here)
        days.insert(day);
    for (const auto& [day, item] : base)
        days.insert(day);
    for (const auto& [day, note] : server)
        days.insert(day);

    // Returns a pointer into the caller's map, null when the day is absent, so nothing is copied
    // until a decision needs it.
    auto find = [](const auto& map, Date day) { return map.find(day) == map.end() ? nullptr : &map.at(day); };
    std::vector<SyncAction> actions;
    actions.reserve(days.size());
    for (const Date day : days) {
        const NoteValue* mine = find(here, day);
        const SyncedItem* last = find(base, day);
        const ServerNote* theirs = find(server, day);
        SyncAction action{day,
                          DecideDay(mine ? std::optional(*mine) : std::nullopt,
                                    last ? std::optional(last->note) : std::nullopt,
                                    theirs ? std::optional(theirs->note) : std::nullopt),
                          {},
                          {},
                          {}};
        // Only a note the server holds now supplies an etag. In the other two branches it stays
        // empty, which marks the resource as one to create.
        if (theirs) {
            action.href = theirs->href;
            action.etag = theirs->etag;
            action.uid = theirs->uid;
        } else if (last) {
            // Made again where it was, under the UID it had, so another client that kept a copy
            // meets the same event.
            action.href = last->href;
            action.uid = last->uid;
        } else {
            action.href = collectionPath + OwnResourceName(day);
            action.uid = OwnUid(day);
        }
        actions.push_back(std::move(action));
    }
    return actions;
}

} // namespace dayscape
