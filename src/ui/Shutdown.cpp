// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settings.h"
#include "desktop/WallpaperExport.h"
#include "ui/Handlers.h"
#include "ui/MainWindow.h"

namespace dayscape {

namespace {

void exportWallpaper(MainWindow& window) {
    Services& s = window.services;
    ExportWallpaper(window.model, window.state, s.window, s.profile, s.wallpaper, s.dataDir);
}

// A wallpaper made later without a display is then drawn for the screen this window was on.
void rememberScale(MainWindow& window) {
    const double ratio = window.services.window.pixelRatio();
    if (ratio <= 0)
        return;
    const std::string file = window.state.settingsFile();
    ProfileService& profile = window.services.profile;
    const std::string text = ScaleText(ratio);
    if (ScaleText(ScaleFromSetting(ReadSetting(profile, file, Setting::WallpaperScale))) != text)
        WriteSetting(profile, file, Setting::WallpaperScale, text);
}

} // namespace

void B_quit_Click(MainWindow& window) {
    // Taken while the window is on the screen: the export hides it.
    const TwipsRect frame = window.services.window.frame();
    if (window.state.UsingWallPaper == -1)
        exportWallpaper(window);
    window.services.help.quit(window.helpFile());

    // Each key by its own write, so a failure of one leaves the others written.
    const std::string file = window.state.settingsFile();
    ProfileService& profile = window.services.profile;
    WriteSetting(profile, file, Setting::UsingWallPaper, NumberText(window.state.UsingWallPaper == -1 ? -1 : 0));
    WriteSetting(profile, file, Setting::Mode, window.state.ViewMode);
    WriteSetting(profile, file, Setting::X, NumberText(frame.left));
    WriteSetting(profile, file, Setting::Y, NumberText(frame.top));
    rememberScale(window);

    window.services.window.endProgram();
}

// Any other way of closing keeps this run's changes out of the settings.
void Form_Unload(MainWindow& window) { window.services.help.quit(window.helpFile()); }

void RefreshWallpaper(MainWindow& window) { exportWallpaper(window); }

} // namespace dayscape
