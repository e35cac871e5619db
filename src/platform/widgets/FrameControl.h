// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 3D frame: a container with an etched edge and an optional caption set into its top edge. The
// access letter of the caption moves the focus to the first control inside the frame.

#include <QColor>
#include <QPointer>
#include <QShortcut>
#include <QString>
#include <QWidget>

namespace dayscape::qt {

class FrameControl final : public QWidget {
    Q_OBJECT
public:
    explicit FrameControl(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    void setColours(const QColor& back, const QColor& text);
    QColor backColour() const { return m_back; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void focusFirstInside();

    QString m_caption;
    QPointer<QShortcut> m_accessKey;
    QColor m_back{192, 192, 192};
    QColor m_text{0, 0, 0};
};

} // namespace dayscape::qt
