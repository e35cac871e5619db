// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open window's sync of the notes: at start, a few seconds after each saved note and every few
// minutes, in the background; what it did shown in its dialog, a failure told once.

#include "platform/NoteSync.h"
#include "platform/SyncDialog.h"

#include <chrono>
#include <optional>
#include <string>

namespace dayscape {

class MainWindow;

namespace sync_delays {
// Saves that follow each other (a few notes written in a row) make one sync.
inline constexpr std::chrono::milliseconds AfterSave{std::chrono::seconds(3)};
// What another machine or a phone changed reaches an open window within this time.
inline constexpr std::chrono::milliseconds Periodic{std::chrono::minutes(5)};
// A server that went away is asked again soon, then less and less often, up to Periodic.
inline constexpr std::chrono::milliseconds FirstRetry{std::chrono::seconds(30)};
} // namespace sync_delays

struct WindowSyncState {
    std::optional<SyncResult> last;      // the last sync's result, since the URL was stored
    std::optional<SyncProgress> sending; // while the running sync sends notes
    bool saveWaiting = false;            // a saved note's sync waits for the alarm
    std::chrono::milliseconds retry{0};  // after failures: the delay before the next try
    std::string toldFailure;             // the failure the user was told of, until a sync completes
    bool dialogOpen = false;
};

// What the dialog says of the sync, in the language.
std::string SyncStatusText(const WindowSyncState& state, bool syncOn, bool running, int languageCode);
SyncDialogTexts SyncDialogTextsIn(int languageCode);

// Hears the sync's progress and results and starts the first sync when a URL is stored. Called
// once, when the window is on the screen.
void StartWindowSync(MainWindow& window);
// A note was saved: it is sent a few seconds later, with any saved after it.
void SyncAfterSave(MainWindow& window);
// The alarm rang: the sync that was due starts.
void Form_SyncDue(MainWindow& window);
// The sync's key: its dialog shows what the last sync did and takes a URL and a password.
void Form_SyncSettings(MainWindow& window);
void SyncProgressed(MainWindow& window, const SyncProgress& progress);
void SyncFinished(MainWindow& window, const SyncResult& result);

} // namespace dayscape
