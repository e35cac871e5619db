// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/WallpaperExport.h"

#include "core/Controls.h"
#include "core/Folder.h"
#include "core/Settings.h"
#include "core/Types.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace dayscape {

namespace {

// The picture frame then spans the calendar frames below it.
constexpr int WallpaperFrameLeft = 120;
constexpr int WallpaperFrameWidth = 8055;

void hideArrows(ControlModel& model, const std::string& viewMode) {
    if (viewMode == MODE_MONTHLY) {
        model(controls::I_back).setVisible(false);
        model(controls::I_next).setVisible(false);
    } else if (viewMode == MODE_YEARLY) {
        model(controls::I_backYear).setVisible(false);
        model(controls::I_nextYear).setVisible(false);
    }
    // The weekly view has no arrows.
}

} // namespace

std::string WallpaperBitmapPath(const std::string& dataDir) {
    return WithSeparator(dataDir) + std::string(ShortName) + ".BMP";
}

WallpaperExported ExportWallpaper(ControlModel& model, const MainState& state, WindowHost& window,
                                  ProfileService& profile, DesktopWallpaper& wallpaper, const std::string& dataDir) {
    model(controls::I_cal).setVisible(false);
    model(controls::I_logo).setVisible(true);
    hideArrows(model, state.ViewMode);
    model(controls::GB3D_Orbe).setLeft(WallpaperFrameLeft).setWidth(WallpaperFrameWidth);
    model(controls::GB3D_bar).setVisible(false);

    // The capture renders the window as it stands, so the rearrangement must be painted first.
    window.processPendingEvents();

    const std::string bitmapPath = WallpaperBitmapPath(dataDir);
    std::error_code ignored;
    if (!dataDir.empty())
        std::filesystem::create_directories(dataDir, ignored);
    // As sharp as the screen the window is on; without one, as sharp as the screen of the last run
    // that had one.
    double ratio = window.pixelRatio();
    if (ratio <= 0)
        ratio = ScaleFromSetting(ReadSetting(profile, state.settingsFile(), Setting::WallpaperScale));
    const bool captured = window.captureClientArea(bitmapPath, ratio);

    // Centred, not tiled; the blank before the digit is what the desktop settings have always held.
    const bool written = profile.writeSystem("Desktop", "TileWallPaper", " 0");

    if (!captured) {
        // An old bitmap would show a stale calendar, or none at all: leave the desktop alone.
        std::fprintf(stderr, "dayscape: could not save the wallpaper picture %s; the desktop is unchanged\n",
                     bitmapPath.c_str());
        return {.settingsWritten = written};
    }
    // The full name, as the desktop settings have always recorded it.
    const bool named =
        profile.writeSystem("Desktop", "Wallpaper", std::filesystem::absolute(bitmapPath).lexically_normal().string());
    // The desktop's tools may take seconds: the user should not watch a window that no longer answers.
    window.hideWindow();
    const bool told = wallpaper.set(bitmapPath, ReadSetting(profile, state.settingsFile(), Setting::WallpaperCommand));
    return {.settingsWritten = written && named, .desktopTold = told};
}

} // namespace dayscape
