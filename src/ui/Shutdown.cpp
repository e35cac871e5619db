#include "desktop/WallpaperExport.h"
#include "ui/Handlers.h"
#include "ui/MainWindow.h"

#include <string>

namespace dayscape {

namespace {

void exportWallpaper(MainWindow& window) {
    Services& s = window.services;
    ExportWallpaper(window.model, window.state, s.window, s.profile, s.wallpaper, s.dataDir);
}

// Decimal digits with a leading minus sign and no blank, the form the start-up reads back.
void writeSetting(MainWindow& window, std::string_view key, const std::string& value) {
    window.services.profile.writePrivate(SettingsSection, key, value, window.state.settingsFile());
}

} // namespace

void B_quit_Click(MainWindow& window) {
    if (window.state.UsingWallPaper == -1)
        exportWallpaper(window);
    window.services.help.quit(window.helpFile());

    // Each key by its own write, so a failure of one leaves the others written.
    const TwipsRect frame = window.services.window.frame();
    writeSetting(window, "UsingWallPaper", window.state.UsingWallPaper == -1 ? "-1" : "0");
    writeSetting(window, "Mode", window.state.ViewMode);
    writeSetting(window, "X", std::to_string(frame.left));
    writeSetting(window, "Y", std::to_string(frame.top));

    window.services.window.endProgram();
}

// Any other way of closing keeps this run's changes out of the settings.
void Form_Unload(MainWindow& window) { window.services.help.quit(window.helpFile()); }

void RefreshWallpaper(MainWindow& window) { exportWallpaper(window); }

} // namespace dayscape
