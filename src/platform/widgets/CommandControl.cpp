// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/CommandControl.h"

#include "platform/widgets/Bevel.h"

#include <QPainter>

#include <algorithm>

namespace dayscape::qt {

CommandControl::CommandControl(const PictureSource& pictures, QWidget* parent)
    : QAbstractButton(parent), m_pictures(pictures) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

QSize CommandControl::faceSize() const {
    const int side = std::max(0, std::min({32, width() - 6, height() - 6}));
    return {side, side};
}

void CommandControl::setPicture(const std::string& picture) {
    m_picture = picture;
    m_face = m_pictures.image(picture, faceSize());
    update();
}

void CommandControl::resizeEvent(QResizeEvent*) { m_face = m_pictures.image(m_picture, faceSize()); }

void CommandControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool down = isDown();
    painter.fillRect(rect(), QColor(192, 192, 192));
    // A black outline and a two-pixel bevel, pressed in while the button is held.
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const Bevel bevel = down ? Bevel::Inset : Bevel::Raised;
    drawBevel(painter, inner, bevel);
    if (!down)
        drawBevel(painter, inner.adjusted(1, 1, -1, -1), bevel);
    if (!m_face.isNull()) {
        QPoint at((width() - m_face.width()) / 2, (height() - m_face.height()) / 2);
        if (down)
            at += QPoint(1, 1);
        // Left as it is when its frame is disabled: the face keeps its colours and only the clicks stop.
        painter.drawImage(at, m_face);
    }
    if (hasFocus()) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}

} // namespace dayscape::qt
