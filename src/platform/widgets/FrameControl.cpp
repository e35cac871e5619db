// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/FrameControl.h"

#include "platform/widgets/Bevel.h"

#include <QFontMetrics>
#include <QPainter>

namespace dayscape::qt {

FrameControl::FrameControl(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void FrameControl::setCaption(const QString& caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    const QKeySequence key = QKeySequence::mnemonic(caption);
    if (!key.isEmpty() && !m_accessKey) {
        m_accessKey = new QShortcut(this);
        m_accessKey->setContext(Qt::WindowShortcut);
        connect(m_accessKey, &QShortcut::activated, this, &FrameControl::focusFirstInside);
    }
    if (m_accessKey) {
        m_accessKey->setKey(key);
        m_accessKey->setEnabled(!key.isEmpty());
    }
    update();
}

void FrameControl::focusFirstInside() {
    // A frame takes no focus itself: its letter leads to the first control inside it in the
    // window's focus order, as a dialog's group box does.
    if (!isVisible() || !isEnabled())
        return;
    QWidget* top = window();
    for (QWidget* w = top->nextInFocusChain(); w && w != top; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

void FrameControl::setColours(const QColor& back, const QColor& text) {
    if (back == m_back && text == m_text)
        return;
    m_back = back;
    m_text = text;
    update();
}

void FrameControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_back);
    const QFontMetrics metrics(font());
    // The edge runs through the middle of the caption, which sits on a gap of the background.
    const int edgeTop = m_caption.isEmpty() ? 0 : metrics.height() / 2;
    QRect edge = rect().adjusted(0, edgeTop, -1, -1);
    painter.setPen(BevelShadow);
    painter.drawRect(edge);
    painter.setPen(BevelLight);
    painter.drawRect(edge.adjusted(1, 1, 1, 1));
    if (m_caption.isEmpty())
        return;
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;
    QRect text = metrics.boundingRect(QRect(8, 0, width() - 16, metrics.height()), flags, m_caption);
    text.adjust(-2, 0, 2, 0);
    painter.fillRect(text, m_back);
    painter.setFont(font());
    // A panel in a disabled frame looks as before: the frame only stops the clicks.
    painter.setPen(m_text);
    painter.drawText(text, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, m_caption);
}

} // namespace dayscape::qt
