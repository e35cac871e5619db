// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 3D panel: a painted surface with an outer bevel and a caption, which reports clicks.

#include "platform/ControlModel.h"
#include "platform/widgets/ClickableWidget.h"

#include <QColor>
#include <QString>

namespace dayscape::qt {

class PanelControl final : public ClickableWidget {
public:
    explicit PanelControl(QWidget* parent = nullptr);

    // accessLetters: "&" marks the next letter as the access letter and "&&" shows one "&";
    // otherwise the caption is drawn as it is.
    void setCaption(const QString& caption, bool accessLetters = true);
    QString caption() const { return m_caption; }
    void setColours(const QColor& back, const QColor& text);
    QColor backColour() const { return m_back; }
    QColor textColour() const { return m_text; }
    void setBevel(Bevel bevel);
    Bevel bevel() const { return m_bevel; }
    void setAlignment(Align align);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_caption;
    bool m_accessLetters = true;
    QColor m_back{192, 192, 192};
    QColor m_text{0, 0, 0};
    Bevel m_bevel = Bevel::Raised;
    Align m_align = Align::Centre;
};

} // namespace dayscape::qt
