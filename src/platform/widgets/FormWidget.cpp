// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/FormWidget.h"

#include <QCloseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>

#include <utility>

namespace dayscape::qt {

// Turns paint, show and close events and F1 into calls of optional callbacks. The paint callback
// runs later, from the event loop; once the ending flag is set, paint, close and help report
// nothing, while the first show does not consult it.
FormWidget::FormWidget(QWidget* parent) : QWidget(parent) {
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] {
        if (onHelp && !m_ending)
            onHelp();
    });
}

void FormWidget::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (m_paintPending || m_ending)
        return;
    m_paintPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the callback, so a repaint that onPaint causes can queue another report.
        m_paintPending = false;
        if (onPaint && !m_ending)
            onPaint();
    });
}

void FormWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The member is emptied before the call, so a later or nested show finds nothing to run.
    if (onFirstShow)
        std::exchange(onFirstShow, nullptr)();
}

void FormWidget::closeEvent(QCloseEvent* event) {
    if (!m_ending && onClose)
        onClose();
    event->accept();
}

} // namespace dayscape::qt
