// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 3D edges of the panels and frames: a light and a shadow line, as the old 3D controls drew them.

#include "platform/ControlModel.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRect>

namespace dayscape::qt {

inline const QColor BevelLight{255, 255, 255};
inline const QColor BevelShadow{128, 128, 128};

// A one-pixel bevel along the inside of rect: raised is lit from the top-left, inset the reverse.
inline void drawBevel(QPainter& painter, const QRect& rect, Bevel bevel) {
    if (bevel == Bevel::None || rect.width() < 2 || rect.height() < 2)
        return;
    const QColor& topLeft = bevel == Bevel::Raised ? BevelLight : BevelShadow;
    const QColor& bottomRight = bevel == Bevel::Raised ? BevelShadow : BevelLight;
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    painter.setPen(topLeft);
    painter.drawLine(l, t, r - 1, t);
    painter.drawLine(l, t, l, b - 1);
    painter.setPen(bottomRight);
    painter.drawLine(l, b, r, b);
    painter.drawLine(r, t, r, b);
}

// The keyboard's place: a two-pixel black frame, seen on every cell colour and on the grey of the
// yearly picture; inset pixels inside the edge (clear of a panel's bevel, or close to the edge of a
// picture whose texts run near it).
inline void drawFocusMark(QPainter& painter, const QRect& rect, int inset = 2) {
    if (rect.width() < 2 * inset + 2 || rect.height() < 2 * inset + 2)
        return;
    painter.save();
    painter.setPen(QPen(QColor(0, 0, 0), 2));
    painter.setBrush(Qt::NoBrush);
    const qreal edge = inset + 1; // the pen is centred on the line: it covers the pixels either side
    painter.drawRect(QRectF(rect).adjusted(edge, edge, -edge, -edge));
    painter.restore();
}

} // namespace dayscape::qt
