// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncPlan.h"

#include <gtest/gtest.h>

#include <string>

using namespace dayscape;

namespace {

using Note = std::optional<NoteValue>;

Note text(const char* t, int colour = 0) { return NoteValue{t, colour}; }
const Note none = std::nullopt;

// Gives failures a readable name. A new step needs its own case here, or it would be named "?" and
// compare equal to any other step without one.
const char* stepName(DayStep step) {
    switch (step) {
    case DayStep::Keep: return "Keep";
    case DayStep::Send: return "Send";
    case DayStep::Receive: return "Receive";
    case DayStep::Merge: return "Merge";
    case DayStep::MergeAside: return "MergeAside";
    case DayStep::DeleteOnServer: return "DeleteOnServer";
    case DayStep::DeleteHere: return "DeleteHere";
    case DayStep::Forget: return "Forget";
    }
    return "?";
}

} // namespace

TEST(SyncPlan, EveryDayGetsTheStepThatLosesNoWord) {
    struct Case {
        const char* what;
        // The note on this machine, the note as last synced and the note on the server. An empty
        // base means that the day has no pairing, and an empty here or server that this side has
        // no note.
        Note here, base, server;
        DayStep step;
        Note result; // what both sides hold after the step
    };
    const Case cases[] = {
        {"the same on both sides", text("a"), text("a"), text("a"), DayStep::Keep, text("a")},
        {"gone on both sides", none, text("a"), none, DayStep::Forget, none},
        {"changed here", text("b"), text("a"), text("a"), DayStep::Send, text("b")},
        {"recoloured here", text("a", 3), text("a"), text("a"), DayStep::Send, text("a", 3)},
        {"changed on the server", text("a"), text("a"), text("c"), DayStep::Receive, text("c")},
        {"changed alike on both sides", text("b"), text("a"), text("b"), DayStep::Keep, text("b")},
        {"changed on both sides", text("b"), text("a"), text("c"), DayStep::Merge, text("b\nc")},
        {"one side's addition to the other's change", text("a b"), text("a"), text("a b c"), DayStep::Receive,
         text("a b c")},
        {"emptied here, unchanged there", none, text("a"), text("a"), DayStep::DeleteOnServer, none},
        {"deleted there, unchanged here", text("a"), text("a"), none, DayStep::DeleteHere, none},
        {"emptied here, changed there: the change stays", none, text("a"), text("c"), DayStep::Receive, text("c")},
        {"changed here, deleted there: the change stays", text("b"), text("a"), none, DayStep::Send, text("b")},
        // No pairing (a new URL, a lost or replaced one): nothing is deleted because a side lacks it.
        {"new here", text("a"), none, none, DayStep::Send, text("a")},
        {"new on the server", none, none, text("c"), DayStep::Receive, text("c")},
        {"made on both sides", text("b"), none, text("c"), DayStep::Merge, text("b\nc")},
        {"made on both sides alike", text("b"), none, text("b"), DayStep::Keep, text("b")},
        {"lost pairing, the server's text inside this one", text("b\nc"), none, text("c"), DayStep::Send, text("b\nc")},
        {"lost pairing, this text inside the server's", text("b"), none, text("b\nc"), DayStep::Receive, text("b\nc")},
        {"same text, other colours: this machine's colour", text("b", 1), none, text("b", 2), DayStep::Send,
         text("b", 1)},
        {"merged colour is this machine's", text("b", 1), text("a"), text("c", 2), DayStep::Merge, text("b\nc", 1)},
    };
    for (const Case& c : cases) {
        // The base decides who changed. With here "b", base "a" and server "c" both sides left the
        // base, so the texts are joined as "b\nc". With here "a" only the server changed, and "c"
        // is received without a merge.
        const DayDecision decision = DecideDay(c.here, c.base, c.server);
        EXPECT_STREQ(stepName(decision.step), stepName(c.step)) << c.what;
        // A decision holds a plain NoteValue, so a case that ends without a note is compared with
        // an empty one of colour 0.
        EXPECT_EQ(decision.note, c.result.value_or(NoteValue{})) << c.what;
        // Nothing may be put aside in these cases, since each result either fits or needs no
        // merge.
        EXPECT_EQ(decision.aside, "") << c.what;
    }
}

TEST(SyncPlan, BothTextsThatDoNotFitANoteKeepThisOneAndPutTheServersAside) {
    // The two texts with a line break between them come to 261 characters, too long for one note.
    const NoteValue here{std::string(130, 'h'), 1};
    const NoteValue server{std::string(130, 's'), 2};
    // Tried with a pairing and without one, because a conflict can arise either way.
    for (const Note& base : {Note(text("a")), none}) {
        const DayDecision decision = DecideDay(here, base, server);
        EXPECT_STREQ(stepName(decision.step), "MergeAside");
        // Compares the colour as well: the note stays exactly this machine's, with colour 1 and
        // not 2.
        EXPECT_EQ(decision.note, here);
        EXPECT_EQ(decision.aside, server.text);
    }
}

TEST(SyncPlan, EachStepNamesTheResourceItWrites) {
    const Date foreign{2027, 1, 10}, resent{2027, 1, 11}, fresh{2027, 1, 12};
    const std::map<Date, NoteValue> here{
        {foreign, {"phone call, edited", 0}}, {resent, {"resent", 0}}, {fresh, {"fresh", 0}}};
    const std::map<Date, SyncedItem> base{
        {foreign, {"/cal/phone.ics", "\"1\"", "phone-1", foreign, {"phone call", 0}}},
        {resent, {"/cal/old-name.ics", "\"2\"", "old-uid", resent, {"changed, deleted there", 0}}}};
    // The server's ETag has moved from "1" to "3" while the text is still "phone call". Only this
    // machine's text differs from the base, so the day is sent and not merged. The day of the 11th
    // is missing here, as its event was deleted on the server.
    const std::map<Date, ServerNote> server{{foreign, {"/cal/phone.ics", "\"3\"", "phone-1", {"phone call", 0}}}};
    const std::vector<SyncAction> actions = PlanSync(here, base, server, "/cal/");
    // All three days need a write. The checks below rely on the actions coming in the order of the
    // days, 10th, 11th, 12th, and the size is asserted first because they index into the list.
    ASSERT_EQ(actions.size(), 3u);
    // Another client's event is updated where it is, under its own UID and against its version.
    EXPECT_EQ(actions[0].href, "/cal/phone.ics");
    EXPECT_EQ(actions[0].uid, "phone-1");
    EXPECT_EQ(actions[0].etag, "\"3\"");
    // Made again where it was, as a creation.
    EXPECT_EQ(actions[1].href, "/cal/old-name.ics");
    EXPECT_EQ(actions[1].uid, "old-uid");
    EXPECT_EQ(actions[1].etag, "");
    // A new note gets the resource of its day's own name, so two machines meet on it.
    EXPECT_EQ(actions[2].href, "/cal/20270112@dayscape.ics");
    EXPECT_EQ(actions[2].uid, "20270112@dayscape");
    EXPECT_EQ(actions[2].etag, "");
}

TEST(NoteEvents, AnEventsTextBecomesTheNoteItShows) {
    struct Case {
        const char* summary;
        const char* description;
        const char* note;
    };
    // The title is put in front unless the description already starts with that same line. "Trip"
    // before "Trip\nbring the map" adds nothing, whereas "Trip by train" differs from the first
    // line and becomes a line of its own.
    const Case cases[] = {
        {"Dentist", "", "Dentist"},
        {"Dentist", "Dentist", "Dentist"},
        // As Dayscape writes a note: the first line, then the whole note.
        {"Trip", "Trip\nbring the map", "Trip\nbring the map"},
        // Another client's description that says more follows the title.
        {"Phone call", "ask about the roof", "Phone call\nask about the roof"},
        // A title edited alone changes the note.
        {"Trip by train", "Trip\nbring the map", "Trip by train\nTrip\nbring the map"},
        {"", "only a description", "only a description"},
        // A note cannot keep blanks or line breaks at its end.
        {"Lunch  ", "Lunch\n\n", "Lunch"},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteFromEventText(c.summary, c.description), c.note) << c.summary << " / " << c.description;
}

TEST(NoteEvents, OnlyAOneDayEventWhoseTextFitsIsANote) {
    // The category names the colour: "cyan", here in small letters, gives 3.
    ServerEvent event{ServerEvent::Kind::OneDay, {2027, 1, 10}, "u", "Call", "", "cyan"};
    EXPECT_EQ(NoteOfEvent(event), (NoteValue{"Call", 3}));
    // A category that names no colour does not disqualify the event; the note just gets colour 0.
    event.category = "Work";
    EXPECT_EQ(NoteOfEvent(event), (NoteValue{"Call", 0}));
    // A text that is too long is refused as a whole and not cut, since a shortened note could
    // later be sent back over the full event.
    event.description = std::string(300, 'x');
    EXPECT_EQ(NoteOfEvent(event), std::nullopt);
    // Assigning a whole new event also clears the long description, so only the kind can be the
    // reason for the refusal.
    event = {ServerEvent::Kind::Other, {2027, 1, 10}, "u", "Meeting", "", ""};
    EXPECT_EQ(NoteOfEvent(event), std::nullopt);
    // A one-day event without any text is no note either, as there would be nothing to show for
    // the day.
    event = {ServerEvent::Kind::OneDay, {2027, 1, 10}, "u", "", "", ""};
    EXPECT_EQ(NoteOfEvent(event), std::nullopt);
}

TEST(NoteEvents, ANoteIsWrittenAsTheExportWritesIt) {
    // The note begins with an empty line. The summary takes the first line that has text, "Trip",
    // while the description keeps the note whole with its leading break, so nothing is lost on the
    // way back.
    const AllDayEvent event = EventOfNote({2027, 1, 5}, "20270105@dayscape", {"\nTrip\nbring the map", 4});
    EXPECT_EQ(event.summary, "Trip");
    EXPECT_EQ(event.description, "\nTrip\nbring the map");
    EXPECT_EQ(event.category, "Magenta");
    EXPECT_EQ(OwnResourceName({2027, 1, 5}), "20270105@dayscape.ics");
}
