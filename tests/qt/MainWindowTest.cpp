// The whole main window in real widgets: the handlers reached through clicks, drags and exposes.

#include "platform/qt/PanelControl.h"
#include "qt/QtTestSupport.h"
#include "qt/RealWindowRig.h"

#include <QScrollBar>

#include <gtest/gtest.h>

using namespace dayscape;
using namespace dayscape::test;

namespace {

// Bases are built from left to right: WithQtApp stands before the rig, whose host holds real
// widgets and needs the application first.
struct RealWindow : ::testing::Test, WithQtApp, RealWindowRig {
    void start(const char* mode, Date today) {
        // The date is set before open, because open runs the load handler.
        clock.date = today;
        open(mode);
    }
    // Reads the text from the widget, not from the model, so a change must have come through the
    // binding. The cast is unchecked: name must be that of a PanelControl.
    QString caption(std::string_view name) { return static_cast<qt::PanelControl*>(widget(name))->caption(); }
};

} // namespace

TEST_F(RealWindow, TwelveClicksOnTheNextArrowShowTheNextYear) {
    start("MONTHLY", {1995, 12, 5});
    EXPECT_EQ(host.window().windowTitle(), "Dayscape [1995]");
    // The first click already crosses into January 1996, the other eleven lead on to December.
    for (int i = 0; i < 12; ++i)
        leftClick(widget("I_next"));
    EXPECT_EQ(host.window().windowTitle(), "Dayscape [1996]");
    EXPECT_EQ(caption("PC3D_month"), "December");
    // 1 December 1996 is a Sunday: the last cell of the first row.
    EXPECT_TRUE(widget("PC3D_number", 6)->isVisible());
    // Cells count from 0 on Monday, so 5 is the Saturday before the 1st and stays hidden.
    EXPECT_FALSE(widget("PC3D_number", 5)->isVisible());
}

TEST_F(RealWindow, TheOptionsPanelBlocksTheButtonBarAndTheViews) {
    start("MONTHLY", {1995, 3, 7});
    leftClick(widget("B_opt"));
    EXPECT_TRUE(widget("GB3D_options")->isVisible());
    for (const char* frame : {"GB3D_bar", "GB3D_cal", "GB3D_hebdo"})
        EXPECT_FALSE(widget(frame)->isEnabled()) << frame;
    EXPECT_FALSE(widget("B_quit")->isEnabled());
    // Qt delivers no mouse clicks to a disabled widget, so the program must still be running
    // afterwards.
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
    // While the slider counts as held down, each setSliderPosition emits sliderMoved, as a drag of
    // the thumb does.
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
    // Hiding and showing brings on a new paint. The paint handler runs only after it, from
    // processPendingEvents, and has to fill the drawing again.
    host.window().hide();
    host.window().show();
    host.processPendingEvents();
    EXPECT_FALSE(window.model.get("P_year").drawing.empty());
}
