// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 3D edges of the panels and frames: a light and a shadow line, one pixel each.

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

// The keyboard's place: a two-pixel black frame, seen on every cell colour, inset pixels inside the
// edge (clear of a panel's bevel).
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

// The keyboard's place on a picture whose texts run to one pixel of its edge: the outermost pixels
// alone, so that it covers none of them, dotted black and white, so that it shows on the picture's
// grey and on the black around it.
inline void drawEdgeFocusMark(QPainter& painter, const QRect& rect) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    const QRectF edge = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5); // the middle of the outer pixels
    painter.setPen(QPen(QColor(255, 255, 255), 1));
    painter.drawRect(edge);
    QPen dots(QColor(0, 0, 0), 1, Qt::CustomDashLine, Qt::FlatCap);
    dots.setDashPattern({1, 1});
    painter.setPen(dots);
    painter.drawRect(edge);
    painter.restore();
}

} // namespace dayscape::qt
