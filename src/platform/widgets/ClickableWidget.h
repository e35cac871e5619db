// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A painted control that reports a click: a left press and release both inside it.

#include <QMouseEvent>
#include <QWidget>

namespace dayscape::qt {

class ClickableWidget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace dayscape::qt
