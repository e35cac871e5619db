// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop portal's wallpaper service (org.freedesktop.portal.Wallpaper): the one way a sandboxed
// program may set the wallpaper, and a route on desktops whose own tool is missing.

#include <QString>

#include <chrono>

namespace dayscape {

enum class PortalAnswer {
    Done,     // the portal set the wallpaper
    Refused,  // the portal answered that it did not (the user said no, or it failed)
    NoPortal, // no bus, or no portal on it
    NoAnswer, // the portal did not answer in time
};

class WallpaperPortal {
public:
    // busAddress: the D-Bus address the portal is on, "" for the session bus. preferred: the portal
    // goes before the desktop's own tools (inside a sandbox, where those cannot be reached).
    explicit WallpaperPortal(QString busAddress = {}, bool preferred = false);
    // The session bus, preferred inside a Flatpak sandbox.
    static WallpaperPortal forThisSession();

    bool preferred() const { return m_preferred; }
    // False when no bus is named at all (no address given, none in the environment, no socket in the
    // runtime folder): then no portal can answer, and nothing need be prepared for one.
    bool mayAnswer() const;
    // Hands the picture to the portal as an open file and waits at most timeout for its answer.
    // Runs on a thread of its own, so no event of the program is processed meanwhile.
    PortalAnswer setWallpaper(const QString& picture, std::chrono::milliseconds timeout) const;

private:
    QString m_busAddress;
    bool m_preferred = false;
};

} // namespace dayscape
