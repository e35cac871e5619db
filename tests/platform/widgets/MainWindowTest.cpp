// SPDX-License-Identifier: GPL-3.0-or-later
// The whole main window in real widgets: the handlers reached through clicks, drags and exposes.

#include "RealWindowRig.h"
#include "platform/widgets/PanelControl.h"
#include "support/QtTestSupport.h"

#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

using namespace dayscape;
using namespace dayscape::test;

namespace {

struct RealWindow : ::testing::Test, WithQtApp, RealWindowRig {
    void start(const char* mode, Date today) {
        clock.date = today;
        open(mode);
    }
    QString caption(std::string_view name) { return static_cast<qt::PanelControl*>(widget(name))->caption(); }
    // A press and release of the left button on one part of a scroll bar, as its style lays it out.
    void clickOn(QScrollBar* bar, QStyle::SubControl part) {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Horizontal;
        option.state |= QStyle::State_Horizontal;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.subControls = QStyle::SC_All;
        const QRect rect = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
        ASSERT_FALSE(rect.isEmpty()) << part;
        // Near the far end of the part: for the track that is well away from the thumb.
        const QPointF at(rect.right() - 2, rect.center().y());
        const QPointF global = bar->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &release);
    }
};

// A style that, like some desktops' settings, makes a click in the track jump to the pointer.
class JumpingTrackStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ScrollBar_LeftClickAbsolutePosition)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Puts a style on the whole application for one test and brings the old one back after it.
struct ApplicationStyle {
    explicit ApplicationStyle(QStyle* style) : before(QApplication::style()->name()) { QApplication::setStyle(style); }
    ~ApplicationStyle() { QApplication::setStyle(QStyleFactory::create(before)); }
    QString before; // by name: setStyle deletes the old style
};

} // namespace

TEST_F(RealWindow, TwelveClicksOnTheNextArrowShowTheNextYear) {
    start("MONTHLY", {1995, 12, 5});
    EXPECT_EQ(host.window().windowTitle(), "Dayscape [1995]");
    for (int i = 0; i < 12; ++i)
        leftClick(widget("I_next"));
    EXPECT_EQ(host.window().windowTitle(), "Dayscape [1996]");
    EXPECT_EQ(caption("PC3D_month"), "December");
    // 1 December 1996 is a Sunday: the last cell of the first row.
    EXPECT_TRUE(widget("PC3D_number", 6)->isVisible());
    EXPECT_FALSE(widget("PC3D_number", 5)->isVisible());
}

TEST_F(RealWindow, TheOptionsPanelBlocksTheButtonBarAndTheViews) {
    start("MONTHLY", {1995, 3, 7});
    leftClick(widget("B_opt"));
    EXPECT_TRUE(widget("GB3D_options")->isVisible());
    for (const char* frame : {"GB3D_bar", "GB3D_cal"})
        EXPECT_FALSE(widget(frame)->isEnabled()) << frame;
    // The weekly view was never shown, so it has no widget yet: its record carries the state.
    EXPECT_FALSE(window.model.get("GB3D_hebdo").enabled);
    EXPECT_FALSE(widget("B_quit")->isEnabled());
    leftClick(widget("B_quit"));
    EXPECT_FALSE(host.ended());

    leftClick(widget("B_esc_options"));
    EXPECT_FALSE(widget("GB3D_options")->isVisible());
    EXPECT_TRUE(widget("B_quit")->isEnabled());
}

TEST_F(RealWindow, TheYearFollowsTheThumbBeforeItIsReleased) {
    start("MONTHLY", {1995, 3, 7});
    leftClick(widget("B_opt"));
    EXPECT_EQ(caption("T_year"), "1995");
    auto* bar = static_cast<QScrollBar*>(widget("SV_year"));
    bar->setSliderDown(true);
    bar->setSliderPosition(2001);
    EXPECT_EQ(caption("T_year"), "2001");
    bar->setSliderPosition(2002);
    EXPECT_EQ(caption("T_year"), "2002");
    bar->setSliderDown(false);
    EXPECT_EQ(window.state.ShownYear, 1995); // only confirming takes the year over
}

TEST_F(RealWindow, TheYearlyViewIsDrawnAgainWhenTheWindowIsExposed) {
    start("YEARLY", {1995, 3, 7});
    EXPECT_TRUE(widget("GB3D_year")->isVisible());
    EXPECT_FALSE(window.model.get("P_year").drawing.empty());

    window.model("P_year").clearDrawing(); // what a covered window has lost
    host.window().hide();
    host.window().show();
    host.processPendingEvents();
    EXPECT_FALSE(window.model.get("P_year").drawing.empty());
}

TEST_F(RealWindow, TrackClicksMoveByTheLargeChangeAndArrowClicksByOne) {
    // Whatever the desktop's style does with a track click, the year pages by 100.
    const ApplicationStyle jumping(new JumpingTrackStyle);
    start("MONTHLY", {1995, 3, 7});
    leftClick(widget("B_opt"));
    auto* year = static_cast<QScrollBar*>(widget("SV_year"));
    auto* month = static_cast<QScrollBar*>(widget("SV_month"));
    // Away from the ends, so that the track shows on both sides of the thumb.
    window.model("SV_year").setValue(5000);
    struct Case {
        QScrollBar* bar;
        QStyle::SubControl part;
        int value;
        const char* panel;
        QString shown;
    };
    const Case cases[] = {
        {year, QStyle::SC_ScrollBarAddPage, 5100, "T_year", "5100"},
        {year, QStyle::SC_ScrollBarAddLine, 5101, "T_year", "5101"},
        {year, QStyle::SC_ScrollBarSubPage, 5001, "T_year", "5001"},
        {year, QStyle::SC_ScrollBarSubLine, 5000, "T_year", "5000"},
        {month, QStyle::SC_ScrollBarAddPage, 4, "T_month", "April"},
        {month, QStyle::SC_ScrollBarAddLine, 5, "T_month", "May"},
        {month, QStyle::SC_ScrollBarSubPage, 4, "T_month", "April"},
        {month, QStyle::SC_ScrollBarSubLine, 3, "T_month", "March"},
    };
    for (const Case& c : cases) {
        clickOn(c.bar, c.part);
        EXPECT_EQ(c.bar->value(), c.value) << c.panel << " " << c.part;
        EXPECT_EQ(caption(c.panel), c.shown) << c.part;
    }
    EXPECT_EQ(window.model.get("SV_year").value, 5000);
    EXPECT_EQ(window.model.get("SV_month").value, 3);
    EXPECT_EQ(window.state.ShownYear, 1995); // the bars only propose a period
}
