// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the main window opens: the saved position, or centred along an axis saved as 0, and always
// with its whole frame, title bar included, on a screen.

#include "platform/WindowHost.h"

#include <vector>

namespace dayscape {

// x and y are the saved left and top edges of the frame in twips (0: centre on that axis); width
// and height the frame's size, title bar included. A position that misses every screen along an
// axis, as after unplugging a monitor, is centred on the primary screen along that axis. The frame
// is then moved just enough to lie wholly on the screen it is mostly on, as a position saved at
// another scale or on a monitor that is gone would otherwise hide its title bar; a frame larger than
// that screen is centred on it, its title bar at the top.
TwipsRect StartPosition(int x, int y, int width, int height, const TwipsRect& primary,
                        const std::vector<TwipsRect>& screens);

} // namespace dayscape
