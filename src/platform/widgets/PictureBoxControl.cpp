// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/PictureBoxControl.h"

#include "platform/widgets/Bevel.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/QtConvert.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

#include <unordered_set>

namespace dayscape::qt {

namespace {

struct ItemHash {
    std::size_t operator()(const TextItem& item) const {
        std::size_t h = std::hash<std::string>{}(item.text);
        for (std::size_t part : {std::size_t(item.x), std::size_t(item.y), std::size_t(item.colour),
                                 std::size_t(item.points * 100), std::size_t(item.bold)})
            h = h * 1000003u ^ part;
        return h;
    }
};

// Drawing a text again where it already is gives the same pixels, so only the last drawing of each
// identical text counts; the program redraws the yearly grid on every repaint without clearing it.
std::vector<TextItem> withoutRepeats(const std::vector<TextItem>& items) {
    std::unordered_set<TextItem, ItemHash> seen;
    std::vector<TextItem> reversed;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (seen.insert(*it).second)
            reversed.push_back(*it);
    }
    return {reversed.rbegin(), reversed.rend()};
}

} // namespace

PictureBoxControl::PictureBoxControl(const PictureSource& pictures,
                                     std::function<const std::vector<TextItem>&()> drawing, QWidget* parent)
    : ClickableWidget(parent), m_pictures(pictures), m_drawing(std::move(drawing)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBoxControl::setBackColour(const QColor& back) {
    if (back == m_back)
        return;
    m_back = back;
    update();
}

void PictureBoxControl::setBorder(bool border) {
    if (border == m_border)
        return;
    m_border = border;
    update();
}

void PictureBoxControl::setPicture(const std::string& picture) {
    m_image = m_pictures.image(picture);
    update();
}

void PictureBoxControl::drawingChanged() {
    if (m_syncPending)
        return;
    m_syncPending = true;
    QTimer::singleShot(0, this, &PictureBoxControl::syncDrawing);
}

void PictureBoxControl::syncDrawing() {
    if (!m_syncPending)
        return;
    m_syncPending = false;
    std::vector<TextItem> latest = withoutRepeats(m_drawing());
    if (latest == m_shown)
        return;
    m_shown = std::move(latest);
    ++m_drawingUpdates;
    update();
}

const std::vector<TextItem>& PictureBoxControl::shownDrawing() {
    syncDrawing();
    return m_shown;
}

void PictureBoxControl::focusInEvent(QFocusEvent* event) {
    ClickableWidget::focusInEvent(event);
    update();
}

void PictureBoxControl::focusOutEvent(QFocusEvent* event) {
    ClickableWidget::focusOutEvent(event);
    update();
}

void PictureBoxControl::paintEvent(QPaintEvent*) {
    // A paint that comes before the deferred comparison (a capture, say) shows the latest texts.
    syncDrawing();
    QPainter painter(this);
    painter.fillRect(rect(), m_back);
    if (!m_image.isNull())
        painter.drawImage(QPoint(0, 0), m_image);
    double fontPoints = -1;
    bool fontBold = false;
    double ascent = 0;
    for (const TextItem& item : m_shown) {
        // The font and its metrics are made again only when a text asks for another one.
        if (item.points != fontPoints || item.bold != fontBold) {
            fontPoints = item.points;
            fontBold = item.bold;
            FontSpec spec = m_font;
            spec.bold = item.bold;
            const QFont font = fontFor(spec, item.points);
            painter.setFont(font);
            ascent = QFontMetricsF(font, this).ascent();
        }
        painter.setPen(toQColor(item.colour));
        // Texts are placed by their top-left corner, where the layout's twips put them.
        painter.drawText(QPointF(item.x / double(TwipsPerPixel), item.y / double(TwipsPerPixel) + ascent),
                         QString::fromStdString(item.text));
    }
    if (hasFocus())
        drawEdgeFocusMark(painter, m_border ? rect().adjusted(1, 1, -1, -1) : rect());
    if (m_border) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace dayscape::qt
