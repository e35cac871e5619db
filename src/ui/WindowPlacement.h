// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the main window opens: the saved position, or centred along an axis saved as 0.

#include "platform/WindowHost.h"

#include <vector>

namespace dayscape {

// x and y are the saved left and top edges in twips (0: centre on that axis). A position that would
// put the window wholly outside every screen, as after unplugging a monitor, is treated like 0 on
// the axes where it misses them; a window partly on a screen stays where it was saved.
TwipsRect StartPosition(int x, int y, int width, int height, const TwipsRect& primary,
                        const std::vector<TwipsRect>& screens);

} // namespace dayscape
