// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the main window into the desktop wallpaper: the window is rearranged to show the logo and the
// calendar without controls, its client area is saved as Orbe.BMP and handed to the desktop.

#include "core/MainState.h"
#include "platform/ControlModel.h"
#include "platform/DesktopWallpaper.h"
#include "platform/Profile.h"
#include "platform/WindowHost.h"

#include <string>

namespace dayscape {

// The wallpaper bitmap: dataDir (ending in "/") + "Orbe.BMP". The program's own folder is not
// writable on an installed system, so the bitmap lives in the folder for the files it writes.
std::string WallpaperBitmapPath(const std::string& dataDir);

struct WallpaperExported {
    bool settingsWritten = false; // the desktop settings of WIN.INI
    bool desktopTold = false;     // the desktop took the picture
};

// Rearranges the window for good (the quit ends the program right after), captures it into the
// bitmap, turns tiling off in WIN.INI, records the bitmap there and sets it as wallpaper, through the
// user's WallpaperCommand when the settings name one. Creates dataDir when it does
// not exist. A failed capture is reported on standard error and leaves the desktop as it was.
WallpaperExported ExportWallpaper(ControlModel& model, const MainState& state, WindowHost& window,
                                  ProfileService& profile, DesktopWallpaper& wallpaper, const std::string& dataDir);

} // namespace dayscape
