// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MainWindowLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace dayscape {
namespace {

// Checks the design tables of the main window and the about box before any program code has
// changed them. Each test builds a ControlModel from a table and compares it with values written
// out here: rectangles, containers, indices, focus order, stacking, colours and captions. The
// order of a table matters, since a control's id is its place in it: the form is 0, and a lower id
// lies in front of a higher one. Sizes are in twips and positions are relative to the container,
// so absolute adds up the containers where a place on the form is needed.
struct Rect {
    int left, top, right, bottom;
};

// The control's rectangle in the form's client coordinates, through every container around it.
Rect absolute(const ControlModel& model, ControlId id) {
    const Control& c = model.get(id);
    Rect r{c.left, c.top, c.left + c.width, c.top + c.height};
    // The walk stops before id 0, the form, whose client area is the origin. For SV_year it adds
    // GB3D_change and GB3D_options: left is 1680 + 240 + 1080 = 3000 and top is 855 + 360 + 0 =
    // 1215. Right and bottom move by the same amounts, so the size is kept.
    for (ControlId up = c.container; up > 0; up = model.get(up).container) {
        r.left += model.get(up).left;
        r.top += model.get(up).top;
        r.right += model.get(up).left;
        r.bottom += model.get(up).top;
    }
    return r;
}

// Index -1 marks a single control, which is named without brackets.
std::string label(const Control& c) { return c.index < 0 ? c.name : c.name + "(" + std::to_string(c.index) + ")"; }

TEST(LayoutTest, FormsComeFirstWithTheirClientArea) {
    const ControlModel main(MainWindowLayout());
    // Code elsewhere in these tests takes id 0 for the form, so the form has to be the first entry
    // of its table.
    const Control& form = main.get(0);
    EXPECT_EQ(form.name, "FM_cal");
    EXPECT_EQ(form.width, 8280);
    EXPECT_EQ(form.height, 6015);
    EXPECT_EQ(form.caption, "Dayscape");
    EXPECT_EQ(form.back, colours::LightGrey);
    EXPECT_EQ(form.textColour, colours::Black);

    const ControlModel about(AboutBoxLayout());
    EXPECT_EQ(about.get(0).name, "F_about");
    EXPECT_EQ(about.get(0).width, 6000);
    EXPECT_EQ(about.get(0).height, 6075);
    EXPECT_EQ(about.get(0).caption, "A propos de");
}

// Every control lies inside the client area once its view is shown; only the two work surfaces of
// the wallpaper export are placed beyond it. (The arrows overhang their frames by 5 twips, a third
// of a pixel, so the check is against the form, not the container.)
TEST(LayoutTest, ControlsLieInsideTheClientAreaExceptTheWorkSurfaces) {
    for (auto table : {MainWindowLayout(), AboutBoxLayout()}) {
        const ControlModel model(table);
        const Control& form = model.get(0);
        // The loop starts at 1 because the form is measured against and not itself checked. Hidden
        // controls are included, since their views are shown later in the same place.
        for (ControlId id = 1; id < static_cast<ControlId>(model.size()); ++id) {
            const Control& c = model.get(id);
            const Rect r = absolute(model, id);
            const bool inForm = r.left >= 0 && r.top >= 0 && r.right <= form.width && r.bottom <= form.height;
            if (c.name == "P2" || c.name == "I_tv") {
                // The two surfaces begin at 8880, right of the form's width of 8280. The condition
                // is true for the slightest overlap with the client area, so they must lie outside
                // it completely.
                EXPECT_FALSE(r.right > 0 && r.left < form.width && r.bottom > 0 && r.top < form.height)
                    << c.name << " must stay out of sight";
                continue;
            }
            EXPECT_TRUE(inForm) << label(c) << " leaves the client area of " << form.name;
        }
    }
}

TEST(LayoutTest, GridAndWeekRowsArePlacedByWeekday) {
    const ControlModel model(MainWindowLayout());
    struct Case {
        const char* name;
        int index;
        int left, top;
        Colour text;
    };
    // Cells count from Monday in rows of seven, with columns 960 apart and 120 more before
    // Saturday: Friday is at 720 + 4 * 960 = 4560 and Saturday at 5640. Rows are 360 apart, so
    // cell 33, row 4 and column 5, has its top at 1080 + 4 * 360 = 2520. The day names count from
    // Sunday as 1, which puts name 1 in the last place and name 2 in the first.
    const Case cases[] = {
        {"PC3D_number", 0, 720, 1080, colours::Weekday},   {"PC3D_number", 4, 4560, 1080, colours::Weekday},
        {"PC3D_number", 5, 5640, 1080, colours::Weekend},  {"PC3D_number", 33, 5640, 2520, colours::Weekend},
        {"PC3D_number", 41, 6600, 2880, colours::Weekend}, {"PC3D_day", 1, 6600, 600, colours::Weekend},
        {"PC3D_day", 2, 720, 600, colours::Weekday},       {"PC3D_day", 7, 5640, 600, colours::Weekend},
        {"PC3D_hDay", 1, 240, 2880, colours::Weekend},     {"PC3D_hDay", 2, 240, 720, colours::Weekday},
        {"PC3D_hDay", 7, 240, 2520, colours::Weekend},     {"PC3D_hNum", 4, 1560, 2160, colours::Weekday},
        {"PC3D_hNum", 5, 1560, 2520, colours::Weekend},    {"PC3D_hRV", 6, 2040, 2880, colours::Black},
    };
    for (const Case& k : cases) {
        const Control& c = model.get(k.name, k.index);
        EXPECT_EQ(c.left, k.left) << label(c);
        EXPECT_EQ(c.top, k.top) << label(c);
        EXPECT_EQ(c.textColour, k.text) << label(c);
    }
    EXPECT_EQ(model.get("PC3D_day", 1).font.name, "MS Sans Serif");
    EXPECT_TRUE(model.get("PC3D_day", 1).font.bold);
    EXPECT_EQ(model.get("PC3D_hRV", 0).align, Align::Left);
    EXPECT_EQ(model.get("PC3D_hRV", 0).caption, "");
}

TEST(LayoutTest, ControlArraysHaveTheirIndices) {
    const ControlModel model(MainWindowLayout());
    // The indices are gathered by name, and controls with index -1 are passed over as single ones.
    std::map<std::string, std::set<int>> arrays;
    for (ControlId id = 0; id < static_cast<ControlId>(model.size()); ++id)
        if (model.get(id).index >= 0)
            arrays[model.get(id).name].insert(model.get(id).index);
    auto range = [](int first, int last) {
        std::set<int> s;
        for (int i = first; i <= last; ++i)
            s.insert(i);
        return s;
    };
    // Day names run from 1 to 7, while cells, rows, modes and swatches start at 0. Code that goes
    // from one to the other has to allow for this.
    const std::map<std::string, std::set<int>> expected{
        {"PC3D_number", range(0, 41)}, {"PC3D_day", range(1, 7)}, {"PC3D_hDay", range(1, 7)},
        {"PC3D_hNum", range(0, 6)},    {"PC3D_hRV", range(0, 6)}, {"RB3D_mode", range(0, 2)},
        {"PC3D_color", range(0, 4)},
    };
    // Comparing the whole maps also reports an array that is not expected here, not just a missing
    // index.
    EXPECT_EQ(arrays, expected);
}

TEST(LayoutTest, FocusOrder) {
    // Gives the labels of one table in focus order. A negative focusOrder means that the control
    // does not take part, as with labels and frames.
    auto order = [](std::span<const ControlSpec> table) {
        const ControlModel model(table);
        std::vector<std::pair<int, std::string>> focusable;
        for (ControlId id = 0; id < static_cast<ControlId>(model.size()); ++id)
            if (model.get(id).focusOrder >= 0)
                focusable.emplace_back(model.get(id).focusOrder, label(model.get(id)));
        // Pairs sort by number first, so after this the position in the list is the number each
        // control should have.
        std::sort(focusable.begin(), focusable.end());
        std::vector<std::string> names;
        for (std::size_t i = 0; i < focusable.size(); ++i) {
            // The numbers must run from 0 without a gap or a repeat. Adding a control in the
            // middle therefore means renumbering those after it.
            EXPECT_EQ(focusable[i].first, static_cast<int>(i)) << "gap or duplicate at " << focusable[i].second;
            names.push_back(focusable[i].second);
        }
        return names;
    };
    // The button bar, the calendar on display (the day cells, the week rows or the yearly picture;
    // only the one that holds the keyboard is a tab stop), the options panel, then the editor.
    std::vector<std::string> expected{"B_opt", "B_about", "B_quit"};
    // The three buttons take 0 to 2, the day cells 3 to 44, the week rows 45 to 51, and P_year
    // follows at 52. The last entry, B_esc, has 69.
    for (int i = 0; i < 42; ++i)
        expected.push_back("PC3D_number(" + std::to_string(i) + ")");
    for (int r = 0; r < 7; ++r)
        expected.push_back("PC3D_hRV(" + std::to_string(r) + ")");
    for (const char* name : {"P_year", "SV_month", "SV_year", "RB3D_mode(0)", "RB3D_mode(1)", "RB3D_mode(2)",
                             "Ch3D_WallPaper", "Ch3D_Remind", "B_ok_options", "B_esc_options", "T_rv", "PC3D_color(0)",
                             "PC3D_color(1)", "PC3D_color(2)", "PC3D_color(3)", "PC3D_color(4)", "B_ok", "B_esc"})
        expected.push_back(name);
    EXPECT_EQ(order(MainWindowLayout()), expected);
    EXPECT_EQ(order(AboutBoxLayout()), std::vector<std::string>{"B_ok"});
}

TEST(LayoutTest, InitialStateAndStacking) {
    ControlModel model(MainWindowLayout());
    std::vector<std::string> topLevel;
    // The children come in the order of the table, which is also the stacking order from front to
    // back, so moving a line in the table changes what covers what.
    for (ControlId id : model.children(0))
        topLevel.push_back(model.get(id).name);
    EXPECT_EQ(topLevel, (std::vector<std::string>{"GB3D_year", "GB3D_hebdo", "GB3D_options", "GB3D_bar", "P2",
                                                  "GB3D_Orbe", "GB3D_rv", "GB3D_cal", "I_tv"}));

    // A control is effectively visible when its containers are shown too, which is what the user
    // sees. The loop below reads a control's own flag instead, as S_rounded and I_rounded must
    // stay hidden even when their frame is shown.
    for (const char* shown : {"GB3D_bar", "GB3D_Orbe", "I_cal", "B_opt", "B_about", "B_quit"})
        EXPECT_TRUE(model.isEffectivelyVisible(model.id(shown))) << shown;
    for (const char* hidden :
         {"GB3D_year", "GB3D_hebdo", "GB3D_cal", "GB3D_options", "GB3D_rv", "S_rounded", "I_rounded", "I_logo"})
        EXPECT_FALSE(model.get(hidden).visible) << hidden;
    // The cells start hidden, because which of the 42 are needed depends on the month that is
    // drawn first.
    for (int i = 0; i < 42; ++i)
        EXPECT_FALSE(model.get("PC3D_number", i).visible) << i;
    // Inside the hidden weekly frame the rows themselves are ready to be shown with it.
    EXPECT_TRUE(model.get("PC3D_hRV", 3).visible);

    // Showing the options leaves the picture panel shown underneath.
    model("GB3D_options").setVisible(true);
    EXPECT_TRUE(model.isEffectivelyVisible(model.id("GB3D_Orbe")));
    // The options have the lower id and so cover the picture panel, which has the same rectangle.
    // Nothing needs to be hidden when they open.
    EXPECT_LT(model.id("GB3D_options"), model.id("GB3D_Orbe"));
    // The editor lies under the picture panel, so it only shows once that one is hidden.
    EXPECT_GT(model.id("GB3D_rv"), model.id("GB3D_Orbe"));
}

// Every single control's rectangle, container and first visibility, as designed; the arrays are
// checked by their own rules above.
TEST(LayoutTest, RectanglesOfTheSingleControls) {
    // Positions are relative to the named container. The flag is the control's own, so a child of
    // a hidden frame can be listed as visible.
    struct Case {
        const char* name;
        const char* container;
        int left, top, width, height;
        bool visible;
    };
    // The yearly, weekly and monthly frames share one rectangle, 120, 2520, 8055 by 3375, as one
    // takes the place of another. The options, the picture panel and the editor share 1080, 0,
    // 7095 by 2415 in the same way. The two arrows back end at 3080 + 300 = 3380, the overhang of
    // 5 past their frames' height of 3375.
    const Case main[] = {
        {"GB3D_year", "FM_cal", 120, 2520, 8055, 3375, false},
        {"GB3D_hebdo", "FM_cal", 120, 2520, 8055, 3375, false},
        {"GB3D_options", "FM_cal", 1080, 0, 7095, 2415, false},
        {"GB3D_bar", "FM_cal", 120, 0, 855, 2415, true},
        {"P2", "FM_cal", 8880, 5040, 615, 615, true},
        {"GB3D_Orbe", "FM_cal", 1080, 0, 7095, 2415, true},
        {"GB3D_rv", "FM_cal", 1080, 0, 7095, 2415, false},
        {"GB3D_cal", "FM_cal", 120, 2520, 8055, 3375, false},
        {"I_tv", "FM_cal", 8880, 4320, 615, 615, true},
        {"B_opt", "GB3D_bar", 120, 180, 615, 615, true},
        {"B_about", "GB3D_bar", 120, 900, 615, 615, true},
        {"B_quit", "GB3D_bar", 120, 1680, 615, 615, true},
        {"I_cal", "GB3D_Orbe", 120, 180, 6855, 2115, true},
        {"I_logo", "GB3D_Orbe", 1200, 240, 5880, 2100, false},
        {"GB3D_change", "GB3D_options", 240, 360, 3135, 1335, true},
        {"S_Month", "GB3D_change", 240, 360, 1095, 225, true},
        {"S_year", "GB3D_change", 1680, 360, 1095, 225, true},
        {"T_month", "GB3D_change", 240, 600, 1095, 255, true},
        {"T_year", "GB3D_change", 1680, 600, 1095, 255, true},
        {"SV_month", "GB3D_change", 240, 860, 1095, 255, true},
        {"SV_year", "GB3D_change", 1680, 855, 1095, 240, true},
        {"GB3D_mode", "GB3D_options", 3480, 360, 2415, 1335, true},
        {"Ch3D_WallPaper", "GB3D_options", 600, 1920, 4935, 315, true},
        {"Ch3D_Remind", "GB3D_options", 5640, 1920, 1335, 315, true},
        {"B_ok_options", "GB3D_options", 6120, 480, 615, 495, true},
        {"B_esc_options", "GB3D_options", 6120, 1200, 615, 495, true},
        {"Image1", "GB3D_rv", 120, 240, 5055, 1815, true},
        {"T_rv", "GB3D_rv", 270, 390, 4755, 1395, true},
        {"B_ok", "GB3D_rv", 6120, 480, 615, 495, true},
        {"B_esc", "GB3D_rv", 6120, 1200, 615, 495, true},
        {"PC3D_month", "GB3D_cal", 720, 240, 2655, 255, true},
        {"PC3D_NumMonth", "GB3D_cal", 6600, 240, 735, 255, true},
        {"I_back", "GB3D_cal", 15, 3080, 300, 300, true},
        {"I_next", "GB3D_cal", 7740, 3060, 300, 300, true},
        {"S_rounded", "GB3D_cal", 120, 600, 615, 255, false},
        {"I_rounded", "GB3D_cal", 120, 840, 480, 480, false},
        {"PC3D_hMonth", "GB3D_hebdo", 240, 240, 1695, 255, true},
        {"PC3D_hNumMonth", "GB3D_hebdo", 2040, 240, 615, 255, true},
        {"PC3D_NumWeek", "GB3D_hebdo", 7200, 240, 615, 255, true},
        {"P_year", "GB3D_year", 30, 240, 7965, 2775, true},
        {"I_backYear", "GB3D_year", 15, 3080, 300, 300, true},
        {"I_nextYear", "GB3D_year", 7740, 3060, 300, 300, true},
    };
    // The about box has a B_ok of its own. The name does not clash with the main window's, because
    // each table makes a separate model.
    const Case about[] = {
        {"Frame3D1", "F_about", 360, 4120, 5175, 1000, true},   {"E_memory", "Frame3D1", 120, 720, 4935, 255, true},
        {"E_cpu", "Frame3D1", 120, 240, 4935, 255, true},       {"E_mode", "Frame3D1", 120, 480, 4935, 255, true},
        {"Panel3D3", "F_about", 360, 120, 735, 735, true},      {"I_app", "Panel3D3", 120, 120, 495, 495, true},
        {"Panel3D2", "F_about", 360, 1320, 5175, 990, true},    {"Picture1", "Panel3D2", 2280, 60, 2775, 855, true},
        {"Picture2", "Panel3D2", 600, 240, 495, 495, true},     {"PC3D_app", "F_about", 1200, 120, 4335, 735, true},
        {"B_ok", "F_about", 2400, 5280, 1215, 375, true},       {"PC3D_text1", "F_about", 360, 850, 5175, 240, true},
        {"PC3D_text2", "F_about", 2160, 1050, 1935, 255, true},
    };
    // Shared by both tables: each case is looked up by name in a model of the given table.
    auto check = [](std::span<const ControlSpec> table, std::span<const Case> cases) {
        const ControlModel model(table);
        for (const Case& k : cases) {
            const Control& c = model.get(k.name);
            // The container is stored as an id, which changes when lines are added to the table,
            // so its name is compared instead.
            EXPECT_EQ(model.get(c.container).name, k.container) << k.name;
            // Comparing the four numbers as one array makes a failure print the whole rectangle,
            // not just the first number that is off.
            EXPECT_EQ((std::array{c.left, c.top, c.width, c.height}), (std::array{k.left, k.top, k.width, k.height}))
                << k.name;
            EXPECT_EQ(c.visible, k.visible) << k.name;
        }
    };
    check(MainWindowLayout(), main);
    check(AboutBoxLayout(), about);
}

// Colours, bevels and fonts where the design names them.
TEST(LayoutTest, ColoursAndBevels) {
    struct Case {
        const char* name;
        Colour back, text;
        Bevel bevel;
    };
    // Marks a colour the design leaves to the system, so S_year must carry that value and not
    // black.
    constexpr Colour Default = colours::SystemDefault;
    const Case cases[] = {
        {"T_month", colours::Black, colours::Green, Bevel::Inset},
        {"T_year", colours::Black, colours::Green, Bevel::Inset},
        {"S_year", colours::LightGrey, Default, Bevel::None},
        {"PC3D_month", colours::LightGrey, colours::Black, Bevel::Inset},
        {"PC3D_NumMonth", colours::LightGrey, colours::Black, Bevel::Inset},
        {"PC3D_hMonth", colours::LightGrey, colours::Black, Bevel::Inset},
        {"PC3D_hNumMonth", colours::LightGrey, colours::Black, Bevel::Inset},
        {"PC3D_NumWeek", colours::LightGrey, colours::Red, Bevel::Inset},
    };
    const ControlModel model(MainWindowLayout());
    for (const Case& k : cases) {
        const Control& c = model.get(k.name);
        EXPECT_EQ(c.back, k.back) << k.name;
        EXPECT_EQ(c.textColour, k.text) << k.name;
        EXPECT_EQ(c.bevel, k.bevel) << k.name;
    }
    for (const char* frame :
         {"GB3D_year", "GB3D_hebdo", "GB3D_options", "GB3D_bar", "GB3D_Orbe", "GB3D_rv", "GB3D_cal"})
        EXPECT_EQ(model.get(frame).back, colours::Black) << frame;
    // The position in this list is the colour's index, the same one the notes' swatches are chosen
    // by and the keys Alt+1 to Alt+5 follow, so the order must not change.
    const std::array<Colour, 5> swatches{colours::LightGrey, colours::Yellow, colours::Green, colours::Cyan,
                                         colours::Magenta};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(model.get("PC3D_color", i).back, swatches[static_cast<std::size_t>(i)]) << i;
        // A swatch starts without a caption, as a caption is part of how the chosen one is marked.
        EXPECT_EQ(model.get("PC3D_color", i).caption, "") << i;
    }
    const Control& note = model.get("T_rv");
    EXPECT_EQ(std::make_pair(note.back, note.textColour), std::make_pair(colours::LightGrey, colours::Blue));
    EXPECT_FALSE(note.border);
    EXPECT_TRUE(model.get("P2").border);
    EXPECT_FALSE(model.get("P_year").border);
    EXPECT_EQ(model.get("P_year").back, colours::LightGrey);
    EXPECT_EQ(model.get("S_rounded").caption, "j");
    EXPECT_EQ(model.get("S_rounded").back, colours::LightGrey);
    EXPECT_FALSE(model.get("I_logo").stretch) << "the logo is shown at its own size";
    // The day names are numbered from 1, so the loop runs to 7 inclusive. 9.75 has an exact binary
    // form, which lets EXPECT_EQ compare it without a tolerance.
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(model.get("PC3D_day", k).font.points, 9.75) << k;
    EXPECT_EQ(model.get("P_year").font.points, 9.75);

    const ControlModel about(AboutBoxLayout());
    EXPECT_EQ(about.get("F_about").back, colours::LightGrey);
    for (const char* panel : {"Panel3D3", "Panel3D2", "PC3D_app"})
        EXPECT_EQ(about.get(panel).bevel, Bevel::Inset) << panel;
    for (const char* line : {"E_cpu", "E_mode", "E_memory"}) {
        EXPECT_EQ(about.get(line).align, Align::Centre) << line;
        EXPECT_EQ(about.get(line).back, colours::LightGrey) << line;
    }
    EXPECT_TRUE(about.get("PC3D_app").font.bold);
    EXPECT_EQ(about.get("PC3D_app").font.name, "MS Sans Serif");
    for (const char* box : {"I_app", "Picture1", "Picture2"})
        EXPECT_FALSE(about.get(box).border) << box;
}

TEST(LayoutTest, DesignProperties) {
    const ControlModel model(MainWindowLayout());
    // One & marks the letter that works as access key and && stands for a single visible &, so
    // this caption reads "Change Year & Month".
    EXPECT_EQ(model.get("GB3D_change").caption, "&Change Year && Month");
    EXPECT_EQ(model.get("Ch3D_WallPaper").caption, "Update as Wall&Paper");
    EXPECT_EQ(model.get("GB3D_rv").caption, "Rendez Vous");
    EXPECT_EQ(model.get("GB3D_mode").caption, "Mode");
    EXPECT_EQ(model.get("S_Month").caption, "Month");
    EXPECT_EQ(model.get("S_year").caption, "Year");
    EXPECT_EQ(model.get("T_month").caption, "") << "empty until the panel first opens";
    const std::array<const char*, 3> modes{"Weekly", "Monthly", "Yearly"};
    for (int m = 0; m < 3; ++m) {
        const Control& button = model.get("RB3D_mode", m);
        EXPECT_EQ(button.caption, modes[static_cast<std::size_t>(m)]) << m;
        // The three buttons stand below each other at 240, 600 and 960, in the order weekly,
        // monthly, yearly.
        EXPECT_EQ((std::array{button.left, button.top, button.width, button.height}),
                  (std::array{600, 240 + 360 * m, 1575, 255}))
            << m;
    }
    const Control& month = model.get("SV_month");
    // The months run from 1 to 12, and the value starts at the minimum. The large change is 1, so
    // the page keys move this bar no further than the arrows do.
    EXPECT_EQ((std::vector<int>{month.minimum, month.maximum, month.value, month.largeChange}),
              (std::vector<int>{1, 12, 1, 1}));
    const Control& year = model.get("SV_year");
    // These are the limits of the calendar itself, 1900 to 9999. The large change of 100 is what
    // takes 2026 to 2126 with Page Down.
    EXPECT_EQ((std::vector<int>{year.minimum, year.maximum, year.value, year.largeChange}),
              (std::vector<int>{1900, 9999, 1900, 100}));
    // These pairs are compared with each other and not with a file name, so a picture may be
    // exchanged as long as both controls follow.
    EXPECT_EQ(model.get("B_about").picture, model.get("FM_cal").picture);
    EXPECT_EQ(model.get("B_ok_options").picture, model.get("B_ok").picture);
    EXPECT_EQ(model.get("I_backYear").picture, model.get("I_back").picture);
    EXPECT_TRUE(model.get("I_cal").stretch);
    // The design gives this box no picture, only its place and the order to stretch what is put in
    // it.
    EXPECT_EQ(model.get("I_cal").picture, "");
    EXPECT_EQ(model.get("S_Month").bevel, Bevel::None);
    EXPECT_EQ(model.get("PC3D_color", 2).back, colours::Green);
    EXPECT_EQ(model.get("PC3D_color", 2).bevel, Bevel::Raised);
    EXPECT_EQ(model.get("P_year").font.name, "Courier New");
    EXPECT_FALSE(model.get("P_year").font.bold);

    const ControlModel about(AboutBoxLayout());
    EXPECT_EQ(about.get("B_ok").kind, ControlKind::Button);
    EXPECT_EQ(about.get("B_ok").caption, "&OK");
    EXPECT_EQ(about.get("PC3D_app").font.points, 18);
    EXPECT_EQ(about.get("PC3D_app").textColour, colours::Blue);
    // The container is an id of this model, so it is compared with the id that the same model
    // gives for the frame.
    EXPECT_EQ(about.get("E_cpu").container, about.id("Frame3D1"));
}

} // namespace
} // namespace dayscape
