// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture box: a background, an optional picture at its own size and the texts the program drew
// on it, in drawing order.

#include "platform/ControlModel.h"
#include "platform/pictures/PictureSource.h"
#include "platform/widgets/ClickableWidget.h"

#include <QColor>
#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace dayscape::qt {

class PictureBoxControl final : public ClickableWidget {
public:
    // drawing gives the model's current texts; it is read only when the drawing may have changed.
    PictureBoxControl(const PictureSource& pictures, std::function<const std::vector<TextItem>&()> drawing,
                      QWidget* parent = nullptr);

    void setBackColour(const QColor& back);
    void setBorder(bool border);
    void setPicture(const std::string& picture);
    void setFontSpec(const FontSpec& font) { m_font = font; }
    // The model's drawing changed: compared with what is shown once the handler that draws is done,
    // so a burst of texts costs one repaint and a drawing identical to the shown one costs none.
    void drawingChanged();
    // The texts as shown: repeats of the same text at the same place are drawn once.
    const std::vector<TextItem>& shownDrawing();
    // Number of times the shown texts changed, for tests of the repaint rules.
    int drawingUpdates() const { return m_drawingUpdates; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void syncDrawing();

    const PictureSource& m_pictures;
    std::function<const std::vector<TextItem>&()> m_drawing;
    std::vector<TextItem> m_shown;
    bool m_syncPending = false;
    int m_drawingUpdates = 0;
    QColor m_back{192, 192, 192};
    bool m_border = false;
    QImage m_image;
    FontSpec m_font;
};

} // namespace dayscape::qt
