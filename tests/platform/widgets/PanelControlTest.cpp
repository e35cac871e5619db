// SPDX-License-Identifier: GPL-3.0-or-later
// A panel's caption: "&" marks an access letter, except on panels that show what the user typed.

#include "platform/widgets/PanelControl.h"
#include "core/MainWindowLayout.h"
#include "support/QtTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace dayscape;
using namespace dayscape::test;

namespace {

QImage painted(const QString& caption, bool accessLetters) {
    qt::PanelControl panel;
    panel.resize(120, 17);
    panel.setAlignment(Align::Left);
    panel.setCaption(caption, accessLetters);
    return panel.grab().toImage();
}

} // namespace

TEST(PanelControl, NotesShowTheirAmpersandsAsTyped) {
    qtApp();
    // Drawn as typed, "R&D" looks like the access-letter form that shows one "&".
    EXPECT_EQ(painted("R&D", false), painted("R&&D", true));
    EXPECT_NE(painted("R&D", false), painted("R&D", true));

    ControlModel model(MainWindowLayout());
    for (int row = 0; row < 7; ++row)
        EXPECT_FALSE(model.get("PC3D_hRV", row).accessLetters) << row;
    EXPECT_TRUE(model.get("GB3D_change").accessLetters);
}
