#include "core/Settings.h"
#include "desktop/WallpaperExport.h"
#include "ui/Handlers.h"
#include "ui/MainWindow.h"
#include "ui/UnsavedMessage.h"

namespace dayscape {

namespace {

bool exportWallpaper(MainWindow& window) {
    Services& s = window.services;
    return ExportWallpaper(window.model, window.state, s.window, s.profile, s.wallpaper, s.dataDir);
}

} // namespace

void B_quit_Click(MainWindow& window) {
    if (window.state.UsingWallPaper == -1 && !exportWallpaper(window))
        TellUnsaved(window, Unsaved::Settings, window.state.SettingsDir + "WIN.INI");
    window.services.help.quit(window.helpFile());

    // The four keys in one write: the next start finds all of them or, when it failed, the old ones.
    // The export moved only controls inside the window, so the frame is still where the user left it.
    const std::string file = window.state.settingsFile();
    const TwipsRect frame = window.services.window.frame();
    const std::string wallpaper = NumberText(window.state.UsingWallPaper == -1 ? -1 : 0);
    const std::string x = NumberText(frame.left);
    const std::string y = NumberText(frame.top);
    const SettingValue quitSettings[] = {
        {Setting::UsingWallPaper, wallpaper},
        {Setting::Mode, window.state.ViewMode},
        {Setting::X, x},
        {Setting::Y, y},
    };
    if (!WriteSettings(window.services.profile, file, quitSettings))
        TellUnsaved(window, Unsaved::Settings, file);

    window.services.window.endProgram();
}

// Any other way of closing keeps this run's changes out of the settings.
void Form_Unload(MainWindow& window) { window.services.help.quit(window.helpFile()); }

void RefreshWallpaper(MainWindow& window) {
    if (!exportWallpaper(window))
        TellUnsaved(window, Unsaved::Settings, window.state.SettingsDir + "WIN.INI");
}

} // namespace dayscape
