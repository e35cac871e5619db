// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands that make the calendar window: the window itself, --render (its picture into a
// file) and --wallpaper (its picture onto the desktop, without showing it).

namespace dayscape {

class CommandLine;

// Each makes the window on the folders of the command line and runs its command; the exit status.
int RunWindow(const CommandLine& line);
int RunRender(const CommandLine& line);
int RunWallpaper(const CommandLine& line);

} // namespace dayscape
