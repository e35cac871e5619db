// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Setting the desktop wallpaper (the system's SPI_SETDESKWALLPAPER).

#include <string>

namespace dayscape {

class DesktopWallpaper {
public:
    virtual ~DesktopWallpaper() = default;
    // Makes the bitmap the desktop wallpaper, centred and not tiled: through command (the user's
    // program, given the picture as its last argument) when it is not empty, else through the
    // desktop's own tools. Returns false when no way to set it worked. Returns within a bounded time
    // (a few seconds) whatever the desktop does.
    virtual bool set(const std::string& bitmapPath, const std::string& command) = 0;
};

} // namespace dayscape
