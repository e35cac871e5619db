// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/QtTestSupport.h"

#include "platform/widgets/QtHelpViewer.h"
#include "support/Fakes.h"

#include <QTextBrowser>

#include <gtest/gtest.h>

namespace dayscape::test {
namespace {

TEST(QtHelpViewer, ShowsTheHtmlHelpFileAndQuitClosesIt) {
    qtApp();
    // The viewer is given a real file on disk, whose title and paragraph are the texts looked for
    // in the window below.
    TempDir dir;
    const std::string file = dir.write("Orbe_GB.HLP", "<html><head><title>Dayscape Help</title></head>"
                                                      "<body><h1>Using Dayscape</h1><p>Click a day.</p></body></html>");
    qt::QtHelpViewer viewer;
    viewer.quit(file); // nothing open: no effect
    EXPECT_EQ(viewer.window(), nullptr);
    viewer.show(file);
    ASSERT_NE(viewer.window(), nullptr);
    EXPECT_TRUE(viewer.window()->isVisible());
    EXPECT_EQ(viewer.window()->windowTitle(), "Dayscape Help");
    EXPECT_TRUE(viewer.window()->toPlainText().contains("Click a day."));
    viewer.show(file); // a second request reuses the window
    viewer.quit(file);
    // Qt holds a posted deletion back until an event loop runs, and none runs in this test.
    // Sending the DeferredDelete events by hand carries it out now, so that window() can be
    // checked for null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(viewer.window(), nullptr);
}

TEST(QtHelpViewer, ReadsBlackOnWhiteUnderADarkDesktopPalette) {
    qtApp();
    // The palette belongs to the whole application, so the old one is kept and put back on the
    // last line for later tests.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Base, QColor(40, 40, 40));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    // Set before the viewer exists: a window that merely took over the application's palette would
    // report 40, 40, 40 as its Base.
    QApplication::setPalette(dark);
    TempDir dir;
    const std::string file = dir.write("Orbe_GB.HLP", "<html><body><h1>Keys</h1></body></html>");
    qt::QtHelpViewer viewer;
    viewer.show(file);
    ASSERT_NE(viewer.window(), nullptr);
    // The page's navy headings and black text sit on white, not on the theme's dark grey.
    EXPECT_EQ(viewer.window()->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(viewer.window()->palette().color(QPalette::Text), QColor(0, 0, 0));
    viewer.quit(file);
    QApplication::setPalette(before);
}

} // namespace
} // namespace dayscape::test
