// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowPlacement.h"

#include <algorithm>

namespace dayscape {

namespace {

bool overlaps(int start, int length, int otherStart, int otherLength) {
    return start < otherStart + otherLength && otherStart < start + length;
}

bool onSomeScreen(const TwipsRect& window, const std::vector<TwipsRect>& screens) {
    return std::any_of(screens.begin(), screens.end(), [&](const TwipsRect& s) {
        return overlaps(window.left, window.width, s.left, s.width) &&
               overlaps(window.top, window.height, s.top, s.height);
    });
}

bool acrossSomeScreen(int start, int length, const std::vector<TwipsRect>& screens, bool horizontal) {
    return std::any_of(screens.begin(), screens.end(), [&](const TwipsRect& s) {
        return horizontal ? overlaps(start, length, s.left, s.width) : overlaps(start, length, s.top, s.height);
    });
}

} // namespace

TwipsRect StartPosition(int x, int y, int width, int height, const TwipsRect& primary,
                        const std::vector<TwipsRect>& screens) {
    const int centreX = primary.width / 2 - width / 2;
    const int centreY = primary.height / 2 - height / 2;
    TwipsRect place{x == 0 ? centreX : x, y == 0 ? centreY : y, width, height};
    if (screens.empty() || onSomeScreen(place, screens))
        return place;
    if (!acrossSomeScreen(place.left, width, screens, true))
        place.left = centreX;
    if (!acrossSomeScreen(place.top, height, screens, false))
        place.top = centreY;
    // Each axis may lie across some screen, but never the same one.
    if (!onSomeScreen(place, screens))
        place = {centreX, centreY, width, height};
    return place;
}

} // namespace dayscape
