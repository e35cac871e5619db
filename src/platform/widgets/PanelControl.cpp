// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/PanelControl.h"

#include "platform/widgets/Bevel.h"

#include <QPainter>

namespace dayscape::qt {

PanelControl::PanelControl(QWidget* parent) : ClickableWidget(parent) {
    // The panel covers itself fully, so what lies below need not be drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PanelControl::setCaption(const QString& caption, bool accessLetters) {
    if (caption == m_caption && accessLetters == m_accessLetters)
        return;
    m_caption = caption;
    m_accessLetters = accessLetters;
    update();
}

void PanelControl::setColours(const QColor& back, const QColor& text) {
    if (back == m_back && text == m_text)
        return;
    m_back = back;
    m_text = text;
    update();
}

void PanelControl::setBevel(Bevel bevel) {
    if (bevel == m_bevel)
        return;
    m_bevel = bevel;
    update();
}

void PanelControl::setAlignment(Align align) {
    if (align == m_align)
        return;
    m_align = align;
    update();
}

void PanelControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_back);
    drawBevel(painter, rect(), m_bevel);
    if (hasFocus())
        drawFocusMark(painter, rect());
    if (m_caption.isEmpty())
        return;
    int flags = Qt::AlignVCenter | Qt::TextSingleLine | (m_accessLetters ? Qt::TextShowMnemonic : 0);
    flags |= m_align == Align::Left ? Qt::AlignLeft : m_align == Align::Right ? Qt::AlignRight : Qt::AlignHCenter;
    // A panel in a disabled frame looks as before: the frame only stops the clicks.
    painter.setPen(m_text);
    painter.setFont(font());
    const QRect area = rect().adjusted(3, 1, -3, -1);
    // What the user typed may not fit: it ends in an ellipsis rather than in the middle of a word,
    // and the tooltip shows it whole.
    const QString shown =
        m_accessLetters ? m_caption : painter.fontMetrics().elidedText(m_caption, Qt::ElideRight, area.width());
    painter.drawText(area, flags, shown);
}

void PanelControl::focusInEvent(QFocusEvent* event) {
    ClickableWidget::focusInEvent(event);
    update();
}

void PanelControl::focusOutEvent(QFocusEvent* event) {
    ClickableWidget::focusOutEvent(event);
    update();
}

} // namespace dayscape::qt
