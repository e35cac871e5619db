// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/QtTestSupport.h"

#include "calendar/Views.h"
#include "core/MainWindowLayout.h"
#include "platform/widgets/PictureBoxControl.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace dayscape::test {
namespace {

struct Ink {
    QRect box; // device pixels; empty when the text left no mark
    TextItem item;
};

// Every text of the yearly grid drawn alone by the picture box, with the real fonts, at a scale;
// the box of the pixels it changed.
std::vector<Ink> inkOfEachText(const std::vector<TextItem>& items, int scale, QSize& size) {
    ControlModel layout(MainWindowLayout());
    const Control& picture = layout.get("P_year");
    qt::PictureSource pictures;
    std::vector<TextItem> current;
    qt::PictureBoxControl box(pictures, [&]() -> const std::vector<TextItem>& { return current; });
    box.setFontSpec(picture.font);
    box.resize(picture.width / 15, picture.height / 15);
    size = box.size() * scale;
    const QColor back(192, 192, 192);

    std::vector<Ink> inks;
    QImage image(size, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    for (const TextItem& item : items) {
        current = {item};
        box.drawingChanged();
        box.shownDrawing();
        box.render(&image);
        // The text is looked for near its place only: a line is 13 pixels high, no text 60 wide.
        const QRect near = QRect(QPoint((item.x / 15 - 10) * scale, (item.y / 15 - 10) * scale), QSize(90, 40) * scale)
                               .intersected(image.rect());
        QRect ink;
        for (int y = near.top(); y <= near.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = near.left(); x <= near.right(); ++x) {
                if (line[x] != back.rgb())
                    ink |= QRect(x, y, 1, 1);
            }
        }
        inks.push_back({ink, item});
    }
    return inks;
}

std::string describe(const Ink& ink) {
    return "'" + ink.item.text + "' at " + std::to_string(ink.item.x) + "," + std::to_string(ink.item.y) + " [" +
           std::to_string(ink.box.left()) + ".." + std::to_string(ink.box.right()) + " x " +
           std::to_string(ink.box.top()) + ".." + std::to_string(ink.box.bottom()) + "]";
}

// Blank device pixels between two boxes along one axis; negative when they overlap on it.
int gap(int firstStart, int firstEnd, int secondStart, int secondEnd) {
    return std::max(secondStart - firstEnd, firstStart - secondEnd) - 1;
}

// No text loses a pixel at the picture's edges, and any two texts keep at least one blank pixel of
// the scale between them, in every language and at the scales of today's screens.
TEST(YearlyGrid, NoTextIsClippedAndNeighboursKeepAGap) {
    qtApp();
    for (int language : {LANG_ENGLISH, LANG_FRENCH, LANG_SPANISH}) {
        for (int scale : {1, 2}) {
            SCOPED_TRACE("language " + std::to_string(language) + ", scale " + std::to_string(scale));
            // 1995: January runs into the last column beside the month numbers; May starts in the
            // first, beside the month labels.
            QSize size;
            const std::vector<Ink> inks =
                inkOfEachText(views::YearlyDrawing(language, 1995, {1995, 3, 7}), scale, size);
            const QRect inside = QRect(QPoint(0, 0), size).adjusted(1, 1, -1, -1);
            for (const Ink& ink : inks) {
                if (ink.item.text.find_first_not_of(' ') == std::string::npos)
                    continue;
                ASSERT_FALSE(ink.box.isEmpty()) << describe(ink);
                EXPECT_TRUE(inside.contains(ink.box))
                    << describe(ink) << " in " << size.width() << "x" << size.height();
            }
            for (std::size_t i = 0; i < inks.size(); ++i) {
                for (std::size_t j = i + 1; j < inks.size(); ++j) {
                    const QRect& a = inks[i].box;
                    const QRect& b = inks[j].box;
                    const int across = gap(a.left(), a.right(), b.left(), b.right());
                    const int down = gap(a.top(), a.bottom(), b.top(), b.bottom());
                    EXPECT_TRUE(across >= scale || down >= scale) << describe(inks[i]) << " and " << describe(inks[j]);
                }
            }
        }
    }
}

} // namespace
} // namespace dayscape::test
