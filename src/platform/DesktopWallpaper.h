#pragma once
// Setting the desktop wallpaper (the system's SPI_SETDESKWALLPAPER).

#include <string>

namespace dayscape {

class DesktopWallpaper {
public:
    virtual ~DesktopWallpaper() = default;
    // Makes the bitmap the desktop wallpaper, centred and not tiled, and records its full path under
    // [Desktop] "Wallpaper" of WIN.INI. Returns false when no way to set it worked. Returns within a
    // bounded time (a few seconds) whatever the desktop does.
    virtual bool set(const std::string& bitmapPath) = 0;
};

} // namespace dayscape
