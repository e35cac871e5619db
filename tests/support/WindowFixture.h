// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A main window on fake services, for tests of the handlers.

#include "support/Fakes.h"
#include "ui/MainWindow.h"

namespace dayscape::test {

// Every service but the settings, so that a test can also put the window on a real settings file.
// They all write to one call log.
struct FakeServices {
    CallLog log;
    FakeClock clock{{1995, 3, 7}};
    FakePictureLoader pictures{log};
    FakeHelpViewer help{log};
    FakeWallpaper wallpaper{log};
    FakeSystemInfo system;
    FakeWindowHost host{log};
    FakeDialogHost dialogs{log};
    SeededRandom random;
    FakeSessionStartup startup{log};
    FakeReporter reporter;
    FakeNoteSync sync{log};
    FakeAlarm alarm{log};
    FakeNotifier notifier{log};
    FakeSyncDialog syncDialog{log};
    SyncServices syncServices{sync, alarm, notifier, syncDialog};

    Services with(ProfileService& profile) {
        Services services{profile, clock,   pictures, help,        wallpaper, system,
                          host,    dialogs, random,   "/program/", "/data/"};
        services.startup = &startup;
        services.reporter = &reporter;
        services.launch = {"/usr/bin/dayscape", "", ""};
        startup.programs = {"/usr/bin/dayscape"};
        services.sync = &syncServices;
        return services;
    }
};

struct WindowFixture : FakeServices {
    MemoryProfile profile{log, "/config/"};
    MainWindow window{with(profile)};

    ControlModel& model() { return window.model; }
    MainState& state() { return window.state; }
    const Control& control(std::string_view name, int index = -1) { return window.model.get(name, index); }
    void send(std::string_view name, EventKind kind, int index = -1) {
        window.handle(ControlEvent{std::string(name), index, kind});
    }
    void click(std::string_view name, int index = -1) { send(name, EventKind::Click, index); }
    void load() { send("FM_cal", EventKind::Load); }
    void paint() { send("FM_cal", EventKind::Paint); }
    // The window started on today in the view mode names, and drawn once.
    void start(const char* mode, Date today) {
        clock.date = today;
        setting("Mode", mode);
        load();
        paint();
    }
    // A setting of the "Pavonet Dayscape" section in Orbe.INI, as the user left it.
    void setting(std::string_view key, std::string_view value) {
        profile.writePrivate("Pavonet Dayscape", key, value, "Orbe.INI");
        log.clear();
    }
};

} // namespace dayscape::test
