// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settings.h"
#include "desktop/SessionJobs.h"
#include "desktop/WallpaperExport.h"
#include "ui/Handlers.h"
#include "ui/MainWindow.h"
#include "ui/UnsavedMessage.h"

#include <optional>
#include <string>
#include <vector>

namespace dayscape {

namespace {

// The desktop settings of WIN.INI that could not be saved are told as any other unsaved file.
bool exportWallpaper(MainWindow& window) {
    Services& s = window.services;
    const WallpaperExported exported =
        ExportWallpaper(window.model, window.state, s.window, s.profile, s.wallpaper, s.dataDir);
    if (!exported.settingsWritten)
        TellUnsaved(window, Unsaved::Settings, window.state.SettingsDir + "WIN.INI");
    return exported.desktopTold;
}

// The scale of the screen this window was on, when it differs from the one kept: a wallpaper made
// later without a display is then drawn for that screen.
std::optional<std::string> changedScale(MainWindow& window) {
    const double ratio = window.services.window.pixelRatio();
    if (ratio <= 0)
        return std::nullopt;
    const std::string text = ScaleText(ratio);
    const std::string kept = ReadSetting(window.services.profile, window.state.settingsFile(), Setting::WallpaperScale);
    if (ScaleText(ScaleFromSetting(kept)) == text)
        return std::nullopt;
    return text;
}

// The session takes over what the options ask for with the window closed: the wallpaper of each new
// day and the reminder. What cannot be arranged is said once and never holds the quit up.
void arrangeSessionJobs(MainWindow& window) {
    Services& s = window.services;
    if (!s.startup || !s.reporter)
        return;
    ArrangeSessionJob(*s.startup, *s.reporter, SessionJob::Wallpaper, window.state.UsingWallPaper == -1, s.launch);
    ArrangeSessionJob(*s.startup, *s.reporter, SessionJob::Reminder, window.state.Remind == -1, s.launch);
}

} // namespace

void B_quit_Click(MainWindow& window) {
    // Taken while the window is on the screen: the export hides it.
    const TwipsRect frame = window.services.window.frame();
    // A desktop that refused the picture has said so on standard error; the window's user quits anyway.
    if (window.state.UsingWallPaper == -1)
        exportWallpaper(window);
    window.services.help.quit(window.helpFile());

    // The quit's keys in one write: the next start finds all of them or, when it failed, the old ones.
    const std::string file = window.state.settingsFile();
    const std::string wallpaper = NumberText(window.state.UsingWallPaper == -1 ? -1 : 0);
    const std::string x = NumberText(frame.left);
    const std::string y = NumberText(frame.top);
    std::vector<SettingValue> quitSettings{
        {Setting::UsingWallPaper, wallpaper},
        {Setting::Mode, window.state.ViewMode},
        {Setting::X, x},
        {Setting::Y, y},
    };
    const std::optional<std::string> scale = changedScale(window);
    if (scale)
        quitSettings.push_back({Setting::WallpaperScale, *scale});
    // Only a reminder turned on or off is written: a file that never had it stays without it.
    const std::string remind = NumberText(window.state.Remind == -1 ? -1 : 0);
    if (FlagFromSetting(ReadSetting(window.services.profile, file, Setting::Remind)) != window.state.Remind)
        quitSettings.push_back({Setting::Remind, remind});
    if (!WriteSettings(window.services.profile, file, quitSettings))
        TellUnsaved(window, Unsaved::Settings, file);
    arrangeSessionJobs(window);

    window.services.window.endProgram();
}

// Any other way of closing keeps this run's changes out of the settings.
void Form_Unload(MainWindow& window) { window.services.help.quit(window.helpFile()); }

bool RefreshWallpaper(MainWindow& window) { return exportWallpaper(window); }

} // namespace dayscape
