// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window in real widgets on fake services, shown off the screen: what the tests of the
// whole window and of its exported picture start from.

#include "platform/pictures/QtPictureLoader.h"
#include "platform/widgets/ControlBinding.h"
#include "platform/widgets/QtWindowHost.h"
#include "support/Fakes.h"
#include "ui/MainWindow.h"

#include <QWidget>

#include <string>
#include <string_view>

namespace dayscape::test {

struct RealWindowRig {
    explicit RealWindowRig(const std::string& dataDir = "/data/")
        : window{Services{profile, clock, pictures, help, wallpaper, system, host, dialogs, random, "/program/",
                          dataDir}} {}
    ~RealWindowRig() { host.unbind(); }
    RealWindowRig(const RealWindowRig&) = delete;
    RealWindowRig& operator=(const RealWindowRig&) = delete;

    // Starts the window in mode as the program does: the load handler first, then the window shown
    // and its first repaint run.
    void open(const char* mode) {
        profile.writePrivate("Pavonet Dayscape", "Mode", mode, "Orbe.INI");
        host.bind(window.model, window, &pictures);
        host.binding()->reportFormEvent(EventKind::Load);
        host.window().setAttribute(Qt::WA_DontShowOnScreen);
        host.window().show();
        host.processPendingEvents();
    }
    QWidget* widget(std::string_view name, int index = -1) const { return host.binding()->widget(name, index); }

    CallLog log;
    MemoryProfile profile{log, "/config/"};
    FakeClock clock;
    qt::QtPictureLoader pictures;
    FakeHelpViewer help{log};
    FakeWallpaper wallpaper{log};
    FakeSystemInfo system;
    qt::QtWindowHost host;
    FakeDialogHost dialogs{log};
    SeededRandom random;
    MainWindow window;
};

} // namespace dayscape::test
