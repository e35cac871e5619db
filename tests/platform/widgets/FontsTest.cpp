// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/QtTestSupport.h"

#include "platform/widgets/Fonts.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace dayscape::test {
namespace {

TEST(Fonts, WindowsFaceNamesResolveToTheFreeFaces) {
    qtApp();
    struct Case {
        FontSpec spec;
        const char* family;
        bool fixedPitch;
    };
    for (const Case& c :
         {Case{{"Courier New", 9.75, false}, "Liberation Mono", true},
          Case{{"MS Sans Serif", 18, true}, "Liberation Sans", false}, Case{{}, "Liberation Sans", false}}) {
        SCOPED_TRACE(c.family);
        const QFont font = qt::fontFor(c.spec);
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), c.family);
        EXPECT_EQ(info.fixedPitch(), c.fixedPitch);
        EXPECT_EQ(info.bold(), c.spec.bold);
    }
}

TEST(Fonts, YearlyGridColumnsNeverOverlap) {
    qtApp();
    // Day numbers of the yearly view are 7-point texts in columns 200 twips (13.3 pixels) apart; the
    // month number at the line end and the title use 7 and 10 points.
    const QFont day = qt::fontFor({"Courier New", 9.75, false}, 7);
    const QFontMetricsF metrics(day);
    EXPECT_LT(metrics.horizontalAdvance("00"), 200.0 / 15);
    EXPECT_LT(metrics.boundingRect("00").width(), 200.0 / 15);
    // Every digit pair is as wide as "00": the face is fixed-width.
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance("31"), metrics.horizontalAdvance("00"));
    // The line of initials steps by the same 200 twips.
    EXPECT_LT(metrics.horizontalAdvance("W"), 200.0 / 15);
}

} // namespace
} // namespace dayscape::test
