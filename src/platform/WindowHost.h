// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the logic needs of the real main window beyond its controls: placement, repaint, capture, end.

#include <string>
#include <vector>

namespace dayscape {

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class WindowHost {
public:
    virtual ~WindowHost() = default;
    // The primary screen's size in twips (left and top are 0).
    virtual TwipsRect screen() const = 0;
    // Every screen's area in twips, to tell whether a saved position is still on one.
    virtual std::vector<TwipsRect> screens() const = 0;
    // The whole window (border and title bar included), in twips from the screen's top-left corner.
    virtual TwipsRect frame() const = 0;
    // Moves the window's left and top edge; its size stays.
    virtual void moveTo(int leftTwips, int topTwips) = 0;
    // Lets pending events, repaints above all, be processed now.
    virtual void processPendingEvents() = 0;
    // The device pixel ratio of the screen the window is on (2 on a screen of doubled pixels); 0 when
    // the window is on no screen of a display, as in a run without one.
    virtual double pixelRatio() const = 0;
    // Saves a picture of the client area as rendered by the window itself (not read from the screen),
    // pixelRatio device pixels to each of its pixels, as a 24-bit Windows bitmap, replacing the file
    // atomically. Returns false when it failed.
    virtual bool captureClientArea(const std::string& bitmapPath, double pixelRatio) = 0;
    // Takes the window off the screen (it keeps its place and size), so the user does not look at a
    // window that cannot answer while the program finishes its work.
    virtual void hideWindow() = 0;
    // Ends the program at once: no further handler runs, the unload handler included.
    virtual void endProgram() = 0;
};

} // namespace dayscape
