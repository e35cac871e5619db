// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowPlacement.h"

#include <algorithm>

namespace dayscape {

namespace {

int overlap(int start, int length, int otherStart, int otherLength) {
    return std::max(0, std::min(start + length, otherStart + otherLength) - std::max(start, otherStart));
}

bool acrossSomeScreen(int start, int length, const std::vector<TwipsRect>& screens, bool horizontal) {
    return std::any_of(screens.begin(), screens.end(), [&](const TwipsRect& s) {
        return horizontal ? overlap(start, length, s.left, s.width) > 0 : overlap(start, length, s.top, s.height) > 0;
    });
}

// The screen that holds the largest part of the frame; nullptr when it lies on none.
const TwipsRect* mostlyOn(const TwipsRect& frame, const std::vector<TwipsRect>& screens) {
    const TwipsRect* best = nullptr;
    long long bestArea = 0;
    for (const TwipsRect& s : screens) {
        const long long area =
            1LL * overlap(frame.left, frame.width, s.left, s.width) * overlap(frame.top, frame.height, s.top, s.height);
        if (area > bestArea) {
            best = &s;
            bestArea = area;
        }
    }
    return best;
}

// Along one axis: inside the screen when the frame fits, else centred on it (or, for the title
// bar's axis, from the screen's top edge).
int keepInside(int start, int length, int screenStart, int screenLength, bool fromStartWhenTooLong) {
    if (length <= screenLength)
        return std::clamp(start, screenStart, screenStart + screenLength - length);
    return fromStartWhenTooLong ? screenStart : screenStart + (screenLength - length) / 2;
}

} // namespace

TwipsRect StartPosition(int x, int y, int width, int height, const TwipsRect& primary,
                        const std::vector<TwipsRect>& screens) {
    const int centreX = primary.width / 2 - width / 2;
    const int centreY = primary.height / 2 - height / 2;
    TwipsRect place{x == 0 ? centreX : x, y == 0 ? centreY : y, width, height};
    if (screens.empty())
        return place;
    if (!acrossSomeScreen(place.left, width, screens, true))
        place.left = centreX;
    if (!acrossSomeScreen(place.top, height, screens, false))
        place.top = centreY;
    // Each axis may lie across some screen, but never the same one.
    const TwipsRect* home = mostlyOn(place, screens);
    if (!home) {
        place = {centreX, centreY, width, height};
        home = mostlyOn(place, screens);
        if (!home)
            return place;
    }
    place.left = keepInside(place.left, width, home->left, home->width, false);
    place.top = keepInside(place.top, height, home->top, home->height, true);
    return place;
}

} // namespace dayscape
