// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/ClickableWidget.h"

namespace dayscape::qt {

// A press notes whether the left button went down; the release clears that note before emitting
// clicked, so each click needs a press of its own.
void ClickableWidget::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickableWidget::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

} // namespace dayscape::qt
