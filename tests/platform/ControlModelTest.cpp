// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ControlModel.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

using namespace dayscape;

namespace {

// Exercises how a ControlModel built from a small table finds controls, reports changes and works
// out whether a control is enabled. Every test builds its own model from this one table, so a
// change made in one test does not show in another. GB holds both P panels, elements 0 and 1, and
// the second starts hidden. Row order matters, because the checked names below carry row numbers
// counted from 0 in this table.
constexpr std::array<ControlSpec, 4> table{{
    {.name = "F", .kind = ControlKind::Form, .width = 100, .height = 100},
    {.name = "GB", .kind = ControlKind::Frame3D, .width = 50, .height = 50},
    {.name = "P", .kind = ControlKind::Panel3D, .container = "GB", .index = 0},
    {.name = "P", .kind = ControlKind::Panel3D, .container = "GB", .index = 1, .visible = false},
}};

} // namespace

TEST(ControlModel, AddressesControlsByNameAndIndexAndFailsLoudlyOnAWrongOne) {
    ControlModel model(table);
    EXPECT_EQ(model.get("P", 1).container, model.id("GB"));
    EXPECT_FALSE(model.get("P", 1).visible);
    EXPECT_THROW(model("P", 2), std::out_of_range);
    // P is an array here, so its bare name is refused just like an index past its end.
    EXPECT_THROW(model("P"), std::out_of_range);
    EXPECT_THROW(model("Nope"), std::out_of_range);
}

// Names checked at compile time reach their row directly, but a name made for another table, or an
// element outside its array, still fails loudly instead of reaching whatever sits in that row.
TEST(ControlModel, CheckedNamesReachTheirRowAndFailLoudlyInAnotherTable) {
    ControlModel model(table);
    constexpr ControlName frame{"GB", 1};
    // The P rows start at row 2 of the table, so element 0 is row 2 and element 1 is row 3.
    constexpr ControlArrayName panels{"P", 2, 0, 2};
    EXPECT_EQ(model(frame).id(), model.id("GB"));
    EXPECT_EQ(model(panels, 1).id(), model.id("P", 1));
    EXPECT_EQ(&model.get(panels[0]), &model.get("P", 0));
    EXPECT_THROW(model(panels, 2), std::out_of_range);
    EXPECT_THROW(model(panels, -1), std::out_of_range);
    EXPECT_THROW(model(ControlName{"Other", 1}), std::out_of_range) << "a row of another table's name";
    EXPECT_THROW(model(ControlName{"P", 2}), std::out_of_range) << "an array element named as a single control";
    // The name is right this time, but row 9 lies past the four rows.
    EXPECT_THROW(model(ControlName{"GB", 9}), std::out_of_range);
}

TEST(ControlModel, TellsListenersOfEveryChange) {
    ControlModel model(table);
    std::vector<std::pair<ControlId, Property>> seen;
    model.subscribe([&](ControlId id, Property p) { seen.emplace_back(id, p); });
    model("P", 0).setCaption("7").setBackColour(colours::Cyan);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(model.id("P", 0), Property::Caption));
    EXPECT_EQ(seen[1].second, Property::BackColour);
    EXPECT_EQ(model.get("P", 0).caption, "7");
}

TEST(ControlModel, DisablingAFrameDisablesWhatIsInside) {
    ControlModel model(table);
    model("GB").setEnabled(false);
    // The panel's own flag stays true. The frame's state counts only in isEffectivelyEnabled, so
    // enabling GB again is enough to bring the panel back.
    EXPECT_TRUE(model.get("P", 0).enabled);
    EXPECT_FALSE(model.isEffectivelyEnabled(model.id("P", 0)));
    model("GB").setEnabled(true);
    EXPECT_TRUE(model.isEffectivelyEnabled(model.id("P", 0)));
}
