// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window FM_cal: it owns the state and the controls for the whole run and hands each user
// event to its one handler.

#include "appointments/AppointmentStore.h"
#include "calendar/ViewContext.h"
#include "core/MainState.h"
#include "desktop/Background.h"
#include "desktop/SessionJobs.h"
#include "platform/Alarm.h"
#include "platform/Clock.h"
#include "platform/ControlModel.h"
#include "platform/DesktopWallpaper.h"
#include "platform/DialogHost.h"
#include "platform/Environment.h"
#include "platform/Events.h"
#include "platform/HelpViewer.h"
#include "platform/NoteSync.h"
#include "platform/Notifier.h"
#include "platform/Pictures.h"
#include "platform/Profile.h"
#include "platform/Random.h"
#include "platform/Reporter.h"
#include "platform/SessionStartup.h"
#include "platform/SyncDialog.h"
#include "platform/SystemInfo.h"
#include "platform/WindowHost.h"
#include "ui/WindowSync.h"

#include <memory>
#include <string>

namespace dayscape {

// What the window's sync of the notes uses.
struct SyncServices {
    NoteSync& sync;
    Alarm& alarm;       // when the next sync is due
    Notifier& notifier; // a failure told once, without taking the keyboard
    SyncDialog& dialog;
};

// The platform services, chosen in main() and faked in tests.
struct Services {
    ProfileService& profile;
    const Clock& clock;
    PictureLoader& pictures;
    HelpViewer& help;
    DesktopWallpaper& wallpaper;
    const SystemInfo& system;
    WindowHost& window;
    DialogHost& dialogs;
    RandomSource& random;
    std::string helpDir; // where the help files are, ending in "/"
    std::string dataDir; // where Orbe.BMP is written, ending in "/"
    // The locale variables the language may follow; tests that leave it out get none.
    Environment environment = EmptyEnvironment;
    std::string builtInPicturesDir = {}; // the program's own landscapes, ending in "/"
    // What the session starts for the wallpaper and the reminder, and how it starts this program;
    // tests that leave it out arrange nothing.
    SessionStartup* startup = nullptr;
    Reporter* reporter = nullptr;
    JobLaunch launch = {};
    // The notes' sync; nothing in a run that only makes a picture, which never reaches a server.
    SyncServices* sync = nullptr;
};

class MainWindow final : public EventSink {
public:
    explicit MainWindow(Services services);
    // The store and the services' users hold on to this window's state.
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    void handle(const ControlEvent& event) override;

    ViewContext view() { return {model, state, store, services.clock}; }
    // Full name of the help file of the run's language.
    std::string helpFile() const;

    Services services;
    ControlModel model;
    MainState state;
    AppointmentStore store;
    // A new day was seen while it could not be drawn (a panel open, another handler running): the
    // clock is checked again after the next handler.
    bool clockCheckWaiting = false;
    // The background picture being chosen while the window is made; the load handler leaves it to
    // FinishBackgroundReadAhead.
    std::unique_ptr<BackgroundReadAhead> backgroundReadAhead;
    // What the window knows of its sync of the notes.
    WindowSyncState sync;

private:
    int m_handling = 0; // handlers running, nested ones included
};

} // namespace dayscape
