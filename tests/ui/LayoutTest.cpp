#include "ui/MainWindowLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace dayscape {
namespace {

struct Rect {
    int left, top, right, bottom;
};

// The control's rectangle in the form's client coordinates, through every container around it.
Rect absolute(const ControlModel& model, ControlId id) {
    const Control& c = model.get(id);
    Rect r{c.left, c.top, c.left + c.width, c.top + c.height};
    for (ControlId up = c.container; up > 0; up = model.get(up).container) {
        r.left += model.get(up).left;
        r.top += model.get(up).top;
        r.right += model.get(up).left;
        r.bottom += model.get(up).top;
    }
    return r;
}

std::string label(const Control& c) {
    return c.index < 0 ? c.name : c.name + "(" + std::to_string(c.index) + ")";
}

TEST(LayoutTest, FormsComeFirstWithTheirClientArea) {
    const ControlModel main(MainWindowLayout());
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
        for (ControlId id = 1; id < static_cast<ControlId>(model.size()); ++id) {
            const Control& c = model.get(id);
            const Rect r = absolute(model, id);
            const bool inForm = r.left >= 0 && r.top >= 0 && r.right <= form.width && r.bottom <= form.height;
            if (c.name == "P2" || c.name == "I_tv") {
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
    const Case cases[] = {
        {"PC3D_number", 0, 720, 1080, colours::Weekday},  {"PC3D_number", 4, 4560, 1080, colours::Weekday},
        {"PC3D_number", 5, 5640, 1080, colours::Weekend}, {"PC3D_number", 33, 5640, 2520, colours::Weekend},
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
    const std::map<std::string, std::set<int>> expected{
        {"PC3D_number", range(0, 41)}, {"PC3D_day", range(1, 7)}, {"PC3D_hDay", range(1, 7)},
        {"PC3D_hNum", range(0, 6)},    {"PC3D_hRV", range(0, 6)}, {"RB3D_mode", range(0, 2)},
        {"PC3D_color", range(0, 4)},
    };
    EXPECT_EQ(arrays, expected);
}

TEST(LayoutTest, FocusOrder) {
    auto order = [](std::span<const ControlSpec> table) {
        const ControlModel model(table);
        std::vector<std::pair<int, std::string>> focusable;
        for (ControlId id = 0; id < static_cast<ControlId>(model.size()); ++id)
            if (model.get(id).focusOrder >= 0)
                focusable.emplace_back(model.get(id).focusOrder, label(model.get(id)));
        std::sort(focusable.begin(), focusable.end());
        std::vector<std::string> names;
        for (std::size_t i = 0; i < focusable.size(); ++i) {
            EXPECT_EQ(focusable[i].first, static_cast<int>(i)) << "gap or duplicate at " << focusable[i].second;
            names.push_back(focusable[i].second);
        }
        return names;
    };
    EXPECT_EQ(order(MainWindowLayout()),
              (std::vector<std::string>{"B_opt", "B_about", "B_quit", "SV_month", "SV_year", "RB3D_mode(0)",
                                        "RB3D_mode(1)", "RB3D_mode(2)", "Ch3D_WallPaper", "B_ok_options",
                                        "B_esc_options", "T_rv"}));
    EXPECT_EQ(order(AboutBoxLayout()), std::vector<std::string>{"B_ok"});
}

TEST(LayoutTest, InitialStateAndStacking) {
    ControlModel model(MainWindowLayout());
    std::vector<std::string> topLevel;
    for (ControlId id : model.children(0))
        topLevel.push_back(model.get(id).name);
    EXPECT_EQ(topLevel, (std::vector<std::string>{"GB3D_year", "GB3D_hebdo", "GB3D_options", "GB3D_bar", "P2",
                                                  "GB3D_Orbe", "GB3D_rv", "GB3D_cal", "I_tv"}));

    for (const char* shown : {"GB3D_bar", "GB3D_Orbe", "I_cal", "B_opt", "B_about", "B_quit"})
        EXPECT_TRUE(model.isEffectivelyVisible(model.id(shown))) << shown;
    for (const char* hidden : {"GB3D_year", "GB3D_hebdo", "GB3D_cal", "GB3D_options", "GB3D_rv", "S_rounded",
                               "I_rounded", "I_logo"})
        EXPECT_FALSE(model.get(hidden).visible) << hidden;
    for (int i = 0; i < 42; ++i)
        EXPECT_FALSE(model.get("PC3D_number", i).visible) << i;
    // Inside the hidden weekly frame the rows themselves are ready to be shown with it.
    EXPECT_TRUE(model.get("PC3D_hRV", 3).visible);

    // Showing the options leaves the picture panel shown underneath.
    model("GB3D_options").setVisible(true);
    EXPECT_TRUE(model.isEffectivelyVisible(model.id("GB3D_Orbe")));
    EXPECT_LT(model.id("GB3D_options"), model.id("GB3D_Orbe"));
    // The editor lies under the picture panel, so it only shows once that one is hidden.
    EXPECT_GT(model.id("GB3D_rv"), model.id("GB3D_Orbe"));
}

TEST(LayoutTest, DesignProperties) {
    const ControlModel model(MainWindowLayout());
    EXPECT_EQ(model.get("GB3D_change").caption, "&Change Year && Month");
    EXPECT_EQ(model.get("Ch3D_WallPaper").caption, "Update as Wall&Paper");
    EXPECT_EQ(model.get("GB3D_rv").caption, "Rendez Vous");
    const Control& month = model.get("SV_month");
    EXPECT_EQ((std::vector<int>{month.minimum, month.maximum, month.value, month.largeChange}),
              (std::vector<int>{1, 12, 1, 1}));
    const Control& year = model.get("SV_year");
    EXPECT_EQ((std::vector<int>{year.minimum, year.maximum, year.value, year.largeChange}),
              (std::vector<int>{1900, 9999, 1900, 100}));
    EXPECT_EQ(model.get("B_about").picture, model.get("FM_cal").picture);
    EXPECT_EQ(model.get("B_ok_options").picture, model.get("B_ok").picture);
    EXPECT_EQ(model.get("I_backYear").picture, model.get("I_back").picture);
    EXPECT_TRUE(model.get("I_cal").stretch);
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
    EXPECT_EQ(about.get("E_cpu").container, about.id("Frame3D1"));
}

} // namespace
} // namespace dayscape
