// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversions between the control model's units and Qt's: twips and logical pixels, Windows colour
// values and QColor, UTF-8 and QString.

#include "core/Types.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <cmath>
#include <string>

namespace dayscape::qt {

// The design is made for 96 dots per inch, where 15 twips make one pixel; Qt scales logical pixels
// on denser screens itself.
inline constexpr int TwipsPerPixel = 15;

inline int toPixels(int twips) { return static_cast<int>(std::lround(twips / double(TwipsPerPixel))); }
inline int toTwips(int pixels) { return pixels * TwipsPerPixel; }

// A rectangle given in twips, in pixels; right and bottom edges are rounded on their own so that
// controls that touch in twips still touch in pixels.
inline QRect toPixels(int left, int top, int width, int height) {
    const int l = toPixels(left);
    const int t = toPixels(top);
    return {l, t, toPixels(left + width) - l, toPixels(top + height) - t};
}

// Windows colour values keep red in the low byte: 0x00BBGGRR.
inline QColor toQColor(Colour colour) {
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}
inline QColor toQColor(Colour colour, Colour fallback) {
    return toQColor(colour == colours::SystemDefault ? fallback : colour);
}

inline QString toQString(const std::string& text) { return QString::fromStdString(text); }

// A caption without its access-key marks: "&" before a letter is dropped and "&&" shows one "&".
inline QString withoutAccessMarks(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == u'&')
            continue;
        out += caption[i];
    }
    return out;
}

// Characters (code points) of the model and UTF-16 positions of Qt, in both directions.
inline int codePointsBefore(const QString& text, int utf16Position) {
    int count = 0;
    for (int i = 0; i < utf16Position && i < text.size(); ++i) {
        if (!text[i].isLowSurrogate())
            ++count;
    }
    return count;
}
inline int utf16Position(const QString& text, int codePoints) {
    int i = 0;
    for (int seen = 0; i < text.size() && seen < codePoints; ++i) {
        if (!text[i].isLowSurrogate())
            ++seen;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return i;
}

} // namespace dayscape::qt
