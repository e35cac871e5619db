// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours a window of the program keeps whatever the desktop's theme: the grey, black and white
// of its design. Every control names its own colours in the records, but the parts the style draws
// from the palette (the circle of an option button, the box of a check box, the scroll bars, a
// selection) would otherwise take a dark theme's colours under the design's black text.

#include <QPalette>
#include <QWidget>

namespace dayscape::qt {

QPalette designedPalette();
// Gives the widget and everything in it the designed palette.
void useDesignedPalette(QWidget& widget);
// The palette of a page to read: black on white, navy links, whatever the desktop's theme.
QPalette readingPalette();

} // namespace dayscape::qt
