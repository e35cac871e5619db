// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtTestSupport.h"

#include "platform/qt/QtHelpViewer.h"
#include "support/Fakes.h"

#include <QTextBrowser>

#include <gtest/gtest.h>

namespace dayscape::test {
namespace {

// A QApplication must exist before any widget is created, so qtApp() comes first.
TEST(QtHelpViewer, ShowsTheHtmlHelpFileAndQuitClosesIt) {
    qtApp();
    TempDir dir;
    const std::string file = dir.write("Orbe_GB.HLP", "<html><head><title>Dayscape Help</title></head>"
                                                      "<body><h1>Using Dayscape</h1><p>Click a day.</p></body></html>");
    qt::QtHelpViewer viewer;
    viewer.quit(file); // nothing open: no effect
    EXPECT_EQ(viewer.window(), nullptr);
    viewer.show(file);
    // ASSERT rather than EXPECT: the lines below dereference the window and would crash on null.
    ASSERT_NE(viewer.window(), nullptr);
    EXPECT_TRUE(viewer.window()->isVisible());
    EXPECT_EQ(viewer.window()->windowTitle(), "Dayscape Help");
    EXPECT_TRUE(viewer.window()->toPlainText().contains("Click a day."));
    viewer.show(file); // a second request reuses the window
    viewer.quit(file);
    // No event loop runs here, so an object released with deleteLater() would outlive quit(); this
    // delivers the pending deletions of all objects before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(viewer.window(), nullptr);
}

} // namespace
} // namespace dayscape::test
