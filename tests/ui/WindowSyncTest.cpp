// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowSync.h"
#include "calendar/Dates.h"
#include "core/Types.h"
#include "support/WindowFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dayscape::test {
namespace {

using Lines = std::vector<std::string>;
using Choice = SyncDialogAnswer::Choice;

constexpr const char* Url = "https://anne@cloud.example/dav/anne/notes/";
const std::string AfterSave = "set 3000 ms";
const std::string Periodic = "set 300000 ms";

SyncResult completed(int sent = 0, int received = 0) {
    SyncResult result;
    result.status = SyncResult::Status::Completed;
    result.sent = sent;
    result.received = received;
    return result;
}

SyncResult failed(std::string message) {
    SyncResult result;
    result.status = SyncResult::Status::Failed;
    result.message = std::move(message);
    return result;
}

// An open window on 7 March 1995 whose notes sync with url ("" for none).
struct SyncRig : WindowFixture {
    void open(std::string url = Url) {
        sync.storedUrl = std::move(url);
        start("MONTHLY", {1995, 3, 7});
        StartWindowSync(window);
    }
    void save(int day, std::string text) {
        click("PC3D_number", state().FirstDayCol + day - 1);
        model()("T_rv").setText(std::move(text));
        send("T_rv", EventKind::Change);
        click("B_ok");
    }
    void ring() { send("FM_cal", EventKind::SyncDue); }
    void keyPressed() { send("FM_cal", EventKind::SyncSettings); }
};

struct WindowSync : ::testing::Test, SyncRig {};

TEST_F(WindowSync, AWindowWithAUrlSyncsAtOnceOneWithoutNeverAsks) {
    open();
    EXPECT_EQ(sync.calls(), Lines{"start"});
    EXPECT_TRUE(alarm.calls().empty()) << "the result sets the alarm";
    sync.finish(completed());
    EXPECT_EQ(alarm.calls(), Lines{Periodic});

    SyncRig off;
    off.open("");
    off.ring();
    off.save(8, "Not synced");
    EXPECT_TRUE(off.sync.calls().empty());
    // The alarm still comes round, for a URL stored from the command line meanwhile.
    EXPECT_EQ(off.alarm.calls(), (Lines{Periodic, Periodic}));
    off.sync.storedUrl = Url;
    off.ring();
    EXPECT_EQ(off.sync.calls(), Lines{"start"});
}

// A run that only makes a picture has no sync: the handlers do without it.
TEST(WindowSyncAbsent, ARunWithoutTheSyncSavesAndIgnoresItsEvents) {
    FakeServices fakes;
    MemoryProfile profile{fakes.log, "/config/"};
    Services services = fakes.with(profile);
    services.sync = nullptr;
    MainWindow window{services};
    window.handle({"FM_cal", -1, EventKind::Load});
    StartWindowSync(window);
    window.handle({"PC3D_number", window.state.FirstDayCol + 2, EventKind::Click});
    window.model("T_rv").setText("Kept");
    window.handle({"B_ok", -1, EventKind::Click});
    window.handle({"FM_cal", -1, EventKind::SyncDue});
    window.handle({"FM_cal", -1, EventKind::SyncSettings});
    EXPECT_EQ(profile.value("Orbe.INI", "Rendez Vous", "19950303"), "0/Kept");
    EXPECT_TRUE(fakes.log.lines({call::Sync, call::Alarm, call::SyncDialog}).empty());
}

TEST_F(WindowSync, NotesSavedInARowGoInOneSyncAFewSecondsAfterTheLast) {
    open();
    sync.finish(completed());
    log.clear();
    save(8, "Dentist");
    save(9, "Lunch");
    EXPECT_EQ(alarm.calls(), (Lines{AfterSave, AfterSave}));
    EXPECT_TRUE(sync.calls().empty());
    ring();
    EXPECT_EQ(sync.calls(), Lines{"start"});
    sync.finish(completed(2));
    EXPECT_EQ(alarm.calls().back(), Periodic);

    log.clear();
    profile.failWrites = true;
    save(10, "Not written");
    EXPECT_TRUE(alarm.calls().empty()) << "a note that was not saved has nothing to send";
}

// The sync that was running when the note was saved may not have read it: the saved note's own sync
// still comes a few seconds later, not at the next period. Syncs asked for meanwhile run after the
// running one, which then leaves the alarm to the last.
TEST_F(WindowSync, ANoteSavedDuringASyncIsSentByTheNextOne) {
    open();
    save(8, "During the first sync");
    EXPECT_EQ(alarm.calls(), Lines{AfterSave});
    sync.finish(completed());
    EXPECT_EQ(alarm.calls(), Lines{AfterSave}) << "the period would have put the saved note off";
    ring();
    ring();
    EXPECT_EQ(sync.calls(), (Lines{"start", "start", "start"}));
    sync.finish(completed(1));
    EXPECT_EQ(alarm.calls(), Lines{AfterSave}) << "one sync still runs";
    sync.finish(completed());
    EXPECT_EQ(alarm.calls(), (Lines{AfterSave, Periodic}));
}

TEST_F(WindowSync, AServerThatIsAwayIsAskedAgainSoonThenLessOften) {
    open();
    for (int i = 0; i < 6; ++i) {
        sync.finish(failed("The server cannot be reached."));
        ring();
    }
    sync.finish(completed());
    ring();
    sync.finish(failed("The server cannot be reached."));
    EXPECT_EQ(alarm.calls(), (Lines{"set 30000 ms", "set 60000 ms", "set 120000 ms", "set 240000 ms", Periodic,
                                    Periodic, Periodic, "set 30000 ms"}));
}

// Told once, as a notification that takes no keyboard: the same failure at every try is not news,
// another cause is, and so is the first sync that completes after it.
TEST_F(WindowSync, AFailureIsToldOnceAndSoIsTheSyncThatMendsIt) {
    open();
    const std::vector<SyncResult> results{failed("The server cannot be reached."),
                                          failed("The server cannot be reached."),
                                          failed("The server cannot be reached."),
                                          failed("The login was refused (password from ~/.netrc)."),
                                          completed(3, 1),
                                          completed(),
                                          failed("The server cannot be reached.")};
    for (const SyncResult& result : results) {
        sync.finish(result);
        ring();
    }
    EXPECT_EQ(notifier.shown(),
              (Lines{"Dayscape: the notes are not synced|Not synced: The server cannot be reached.\nNotes saved here "
                     "are sent at the next sync. F5 shows the sync.",
                     "Dayscape: the notes are not synced|Not synced: The login was refused (password from "
                     "~/.netrc).\nNotes saved here are sent at the next sync. F5 shows the sync.",
                     "Dayscape: the notes are synced again|Notes synced: 3 sent, 1 received, 0 deleted.",
                     "Dayscape: the notes are not synced|Not synced: The server cannot be reached.\nNotes saved here "
                     "are sent at the next sync. F5 shows the sync."}));
    EXPECT_TRUE(dialogs.told().empty()) << "no message box takes the keyboard from a note being typed";
}

TEST_F(WindowSync, ReceivedNotesRedrawTheCalendar) {
    open();
    profile.writePrivate("Rendez Vous", "19950310", "4/From the phone", "Orbe.INI");
    SyncResult result = completed(0, 1);
    result.notesChanged = true;
    sync.finish(result);
    EXPECT_EQ(control("PC3D_number", state().FirstDayCol + 9).back, GetColor(4));
}

TEST(WindowSyncStatus, TheDialogSaysWhatTheSyncDidOrWhyNot) {
    SyncResult both = completed(2, 1);
    both.deleted = 1;
    both.merged = 1;
    both.leftAlone = 3;
    struct Case {
        bool on, running;
        std::optional<SyncProgress> sending;
        std::optional<SyncResult> last;
        int language;
        std::string shown;
    };
    const std::vector<Case> cases{
        {false,
         false,
         {},
         completed(4),
         LANG_ENGLISH,
         "Sync is off: the notes stay on this machine. Enter the URL of a CalDAV calendar to sync them with it."},
        {true, true, {}, {}, LANG_ENGLISH, "Syncing…"},
        {true, true, SyncProgress{340, 1000}, {}, LANG_ENGLISH, "Syncing: 340 of 1000 notes sent."},
        {true, true, SyncProgress{340, 1000}, {}, LANG_FRENCH, "Synchronisation : 340 notes envoyées sur 1000."},
        {true, false, {}, {}, LANG_ENGLISH, "Not synced yet."},
        {true, false, {}, completed(), LANG_SPANISH, "Notas sincronizadas: 0 enviadas, 0 recibidas, 0 borradas."},
        {true,
         false,
         {},
         both,
         LANG_ENGLISH,
         "Notes synced: 2 sent, 1 received, 1 deleted. Days changed on both sides, which keep both texts: 1. Other "
         "events of the calendar, left as they are: 3."},
        {true,
         false,
         {},
         failed("The certificate is not trusted."),
         LANG_ENGLISH,
         "Not synced: The certificate is not trusted.\nNotes saved here are sent at the next sync."},
    };
    for (const Case& c : cases) {
        WindowSyncState state;
        state.sending = c.sending;
        state.last = c.last;
        EXPECT_EQ(SyncStatusText(state, c.on, c.running, c.language), c.shown);
    }
}

TEST_F(WindowSync, TheOpenDialogFollowsTheRunningSync) {
    open();
    syncDialog.whileOpen = [this] {
        sync.progress(3, 10);
        sync.finish(completed(10));
    };
    keyPressed();
    EXPECT_EQ(syncDialog.calls(), (Lines{std::string("ask ") + Url + "|Syncing…", "status Syncing: 3 of 10 notes sent.",
                                         "status Notes synced: 10 sent, 0 received, 0 deleted."}));
    EXPECT_EQ(syncDialog.texts.urlLabel, "CalDAV calendar &URL:");
}

TEST_F(WindowSync, TheDialogsAnswerStoresTheUrlAndThePasswordThenSyncs) {
    const std::string other = "http://127.0.0.1:5232/anne/notes/";
    struct Case {
        SyncDialogAnswer answer;
        Lines calls;
        std::string urlAfter;
    };
    const std::vector<Case> cases{
        {{Choice::Cancel, other, "secret"}, {}, Url},
        {{Choice::Ok, Url, ""}, {"start"}, Url},
        {{Choice::Ok, other, ""}, {"url " + other, "start"}, other},
        {{Choice::Ok, other, "secret"}, {"url " + other, "password secret"}, other},
        {{Choice::TurnOff, Url, "secret"}, {"url "}, ""},
        {{Choice::Ok, "", ""}, {"url "}, ""},
    };
    for (const Case& c : cases) {
        SyncRig f;
        f.open();
        f.sync.finish(completed());
        f.log.clear();
        f.syncDialog.answers = {c.answer};
        f.keyPressed();
        EXPECT_EQ(f.sync.calls(), c.calls) << c.answer.url;
        EXPECT_EQ(f.sync.storedUrl, c.urlAfter);
        EXPECT_EQ(f.syncDialog.calls().size(), 1U);
    }
}

// The sync that follows a password starts once the keyring has it; a keyring that cannot keep it
// is told (the user has just asked for it), and the sync still runs on the other sources.
TEST_F(WindowSync, APasswordIsKeptBeforeTheSyncThatUsesIt) {
    for (const std::string keyring : {"", "The password could not be kept in the keyring: no keyring runs"}) {
        SyncRig f;
        f.open();
        f.sync.finish(completed());
        f.log.clear();
        f.syncDialog.answers = {{Choice::Ok, Url, "secret"}};
        f.keyPressed();
        EXPECT_EQ(f.sync.calls(), Lines{"password secret"});
        f.sync.passwordDone(keyring);
        EXPECT_EQ(f.sync.calls(), (Lines{"password secret", "start"}));
        EXPECT_EQ(f.dialogs.told(), keyring.empty() ? Lines{} : Lines{"Dayscape: " + keyring});
    }
}

// A refused URL is shown in the dialog again, as typed, with the reason; a new URL is a new
// pairing, whose failures are news again.
TEST_F(WindowSync, ARefusedUrlIsAskedAgainAndANewOneStartsAfresh) {
    open();
    sync.finish(failed("The server cannot be reached."));
    log.clear();
    sync.refusal = "A URL must not hold a password.";
    syncDialog.answers = {{Choice::Ok, "https://anne:secret@cloud.example/notes/", ""}};
    keyPressed();
    EXPECT_EQ(syncDialog.calls(),
              (Lines{std::string("ask ") + Url +
                         "|Not synced: The server cannot be reached.\nNotes saved here are sent at the next sync.",
                     "ask https://anne:secret@cloud.example/notes/|A URL must not hold a password."}));
    EXPECT_EQ(sync.storedUrl, Url);

    sync.refusal.clear();
    syncDialog.answers = {{Choice::Ok, "https://cloud.example/other/", ""}};
    keyPressed();
    EXPECT_EQ(sync.calls(),
              (Lines{"url https://anne:secret@cloud.example/notes/", "url https://cloud.example/other/", "start"}));
    sync.finish(failed("The server cannot be reached."));
    EXPECT_EQ(notifier.shown().size(), 1U);
}

} // namespace
} // namespace dayscape::test
