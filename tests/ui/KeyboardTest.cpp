// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Keyboard.h"
#include "calendar/Dates.h"
#include "core/Controls.h"
#include "support/WindowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace dayscape;
using namespace dayscape::test;

namespace {

// Checks that the window can be worked from the keyboard and the mouse wheel, and that its
// shortcuts are free of clashes and documented. KeyRig sends a key to whichever control holds the
// focus, as a real window would, and reads back the focused control, the day it stands for and the
// shown month or year. The later tests need no key presses: they read the shortcuts from the
// design table and compare them with each other, with the help files and with the readme.
constexpr KeyChord plain(Key key) { return {key}; }
constexpr KeyChord ctrl(Key key) { return {key, modifiers::Ctrl}; }

struct KeyRig : WindowFixture {
    // A key pressed where the keyboard is, as the window layer reports it.
    void press(KeyChord chord) {
        // Without a focused control there is no id to look up below. A failed ASSERT leaves press
        // but not the test that called it.
        ASSERT_GE(model().focused(), 0) << "nothing holds the keyboard";
        const Control& focused = model().get(model().focused());
        window.handle(ControlEvent{focused.name, focused.index, EventKind::KeyDown, chord});
    }
    // Positive steps go to later months or years, negative ones to earlier.
    void wheel(std::string_view frame, int steps) {
        window.handle(ControlEvent{std::string(frame), -1, EventKind::Wheel, {}, steps});
    }
    std::string focusedName() {
        const Control& c = model().get(model().focused());
        return c.name + (c.index >= 0 ? "(" + std::to_string(c.index) + ")" : "");
    }
    // The day of the shown month whose cell has the keyboard, and that it is the grid's only tab stop.
    Date keyDay() {
        const Control& c = model().get(model().focused());
        EXPECT_EQ(c.name, "PC3D_number");
        // With exactly one tab stop, Tab enters the grid at the day in use and leaves it with the
        // next press, instead of passing through 42 cells.
        for (int i = 0; i < 42; ++i)
            EXPECT_EQ(control("PC3D_number", i).tabStop, i == c.index) << i;
        // This turns the cell back into a day: in December 2026 FirstDayCol is 1, so cell 24 gives
        // 24 + 1 - 1 = 24.
        return {state().ShownYear, state().ShownMonth, c.index + 1 - state().FirstDayCol};
    }
};

struct Keyboard : ::testing::Test, KeyRig {};

} // namespace

TEST_F(Keyboard, TheGridStartsOnTodayAndAnotherMonthOnItsFirstDay) {
    start("MONTHLY", {2026, 12, 24});
    EXPECT_EQ(keyDay(), (Date{2026, 12, 24}));
    click("I_next");
    // January does not hold today, so the first of the month takes the keyboard.
    EXPECT_EQ(keyDay(), (Date{2027, 1, 1}));
    click("I_back");
    EXPECT_EQ(keyDay(), (Date{2026, 12, 24}));
}

TEST_F(Keyboard, ArrowsAndPageKeysMoveTheDayAcrossMonthAndYearEnds) {
    // Page keys step a month and, with Ctrl, a year. The day number is kept where the month has it
    // and otherwise cut to the last day: 31 January 2027 goes to 28 February, 29 February 2024 to
    // 28 February 2025. A step that would leave 1900 to 9999 is not taken at all, so 15 January
    // 1900 stays put instead of going to the 1st.
    struct Case {
        Date from;
        KeyChord key;
        Date to;
    } cases[] = {
        {{2026, 12, 24}, plain(Key::Right), {2026, 12, 25}},
        {{2026, 12, 31}, plain(Key::Right), {2027, 1, 1}},
        {{2027, 1, 1}, plain(Key::Left), {2026, 12, 31}},
        {{2026, 12, 29}, plain(Key::Down), {2027, 1, 5}},
        {{2026, 12, 3}, plain(Key::Up), {2026, 11, 26}},
        {{2027, 1, 31}, plain(Key::PageDown), {2027, 2, 28}},
        {{2024, 3, 31}, plain(Key::PageUp), {2024, 2, 29}},
        {{2024, 2, 29}, ctrl(Key::PageDown), {2025, 2, 28}},
        {{2026, 12, 24}, ctrl(Key::PageUp), {2025, 12, 24}},
        // The calendar's ends hold.
        {{1900, 1, 1}, plain(Key::Left), {1900, 1, 1}},
        {{1900, 1, 15}, plain(Key::PageUp), {1900, 1, 15}},
        {{9999, 12, 31}, plain(Key::Down), {9999, 12, 31}},
        {{9999, 3, 1}, ctrl(Key::PageDown), {9999, 3, 1}},
        // Keys the grid gives no meaning change nothing.
        {{2026, 12, 24}, {Key::Right, modifiers::Alt}, {2026, 12, 24}},
    };
    for (const Case& c : cases) {
        // Each case gets its own window, started with its from date as today, so that the keyboard
        // begins on that day.
        KeyRig f;
        f.start("MONTHLY", c.from);
        f.press(c.key);
        EXPECT_EQ(f.keyDay(), c.to) << c.from.year << "-" << c.from.month << "-" << c.from.day;
        // A new month keeps the arrows' rule: only the limits hide them.
        if (c.to.month != c.from.month) {
            EXPECT_EQ(f.control("I_back").visible, !(c.to.year == 1900 && c.to.month == 1));
            EXPECT_EQ(f.control("I_next").visible, !(c.to.year == 9999 && c.to.month == 12));
        }
        EXPECT_EQ(f.control("FM_cal").caption, "Dayscape [" + std::to_string(c.to.year) + "]");
    }
}

TEST_F(Keyboard, HomeGoesBackToTodayAndEnterOrSpaceOpensTheDay) {
    start("MONTHLY", {2026, 12, 24});
    window.store.WriteAppointment(2027, 2, 3, 3, "Dentist");
    press(plain(Key::PageDown));
    press(plain(Key::PageDown));
    press(plain(Key::Home));
    EXPECT_EQ(keyDay(), (Date{2026, 12, 24}));

    for (Key opener : {Key::Enter, Key::Space}) {
        // A year back and a year forward end on 24 December 2026 again. Two months on is 24
        // February 2027, and 21 days to the left of that is the 3rd, the day with the note.
        press(ctrl(Key::PageUp));
        press(ctrl(Key::PageDown));
        press(plain(Key::PageDown));
        press(plain(Key::PageDown));
        for (int i = 0; i < 21; ++i)
            press(plain(Key::Left)); // 3 February 2027
        press(plain(opener));
        EXPECT_TRUE(control("GB3D_rv").visible);
        EXPECT_EQ(control("T_rv").text, "Dentist");
        EXPECT_EQ(focusedName(), "T_rv");
        click("B_esc");
        // The keyboard is back on the day that was open.
        EXPECT_EQ(keyDay(), (Date{2027, 2, 3}));
        // Going home puts the second opener's round on the same starting day as the first.
        press(plain(Key::Home));
    }
}

TEST_F(Keyboard, TheKeyboardStaysOnTheGridThroughTheOptionsPanel) {
    start("MONTHLY", {2026, 12, 24});
    click("B_opt");
    EXPECT_EQ(focusedName(), "SV_month");
    // A grid key reaches nothing while the panel blocks the grid.
    window.handle(ControlEvent{"PC3D_number", 26, EventKind::KeyDown, plain(Key::Right)});
    EXPECT_EQ(state().ShownMonth, 12);
    // The bar's value is changed directly, as a drag would leave it, and takes effect on the grid
    // when the panel is confirmed.
    model()("SV_year").setValue(2030);
    click("B_ok_options");
    // December 2030 does not hold today, so the keyboard lands on the first and not on the 24th.
    EXPECT_EQ(keyDay(), (Date{2030, 12, 1}));
}

TEST_F(Keyboard, TheOptionBarsGoLaterWithRightDownAndPageDown) {
    // Arrows step by 1 and page keys by the bar's large change, 100 for years and 1 for months.
    // Unlike the day grid, a bar goes as far as it can: 1950 less 100 stops at 1900, and 9950 plus
    // 100 at 9999. A chord with Ctrl has no meaning here and leaves the value alone.
    struct Case {
        const char* bar;
        KeyChord key;
        int from, to;
    } cases[] = {
        {"SV_year", plain(Key::Right), 2026, 2027},
        {"SV_year", plain(Key::Down), 2026, 2027},
        {"SV_year", plain(Key::PageDown), 2026, 2126},
        {"SV_year", plain(Key::Left), 2026, 2025},
        {"SV_year", plain(Key::Up), 2026, 2025},
        {"SV_year", plain(Key::PageUp), 2026, 1926},
        {"SV_year", plain(Key::PageUp), 1950, 1900},
        {"SV_year", plain(Key::PageDown), 9950, 9999},
        {"SV_year", plain(Key::Home), 2026, 1900},
        {"SV_year", plain(Key::End), 2026, 9999},
        {"SV_month", plain(Key::Right), 12, 12},
        {"SV_month", plain(Key::PageDown), 3, 4},
        {"SV_month", plain(Key::Up), 3, 2},
        {"SV_month", ctrl(Key::Right), 3, 3},
    };
    for (const Case& c : cases) {
        KeyRig f;
        f.start("MONTHLY", {2026, 12, 24});
        f.click("B_opt");
        // The start value is set first, then the bar gets the focus, because press sends its key
        // to the focused control.
        f.model()(c.bar).setValue(c.from).focus();
        f.press(c.key);
        EXPECT_EQ(f.control(c.bar).value, c.to) << c.bar << " " << c.from;
        // The text above the bar follows, and the bar's spoken name with it.
        if (std::string_view(c.bar) == "SV_year") {
            EXPECT_EQ(f.control("T_year").caption, std::to_string(c.to));
            EXPECT_EQ(f.control("SV_year").accessibleName, "Year: " + std::to_string(c.to));
        }
    }
}

TEST_F(Keyboard, WeekRowsTakeUpDownAndEnterAndPassOverOtherMonths) {
    // Thursday 1 January 2026: the rows of Monday to Wednesday lie in December and are hidden.
    start("WEEKLY", {2026, 1, 1});
    EXPECT_EQ(focusedName(), "PC3D_hRV(3)");
    press(plain(Key::Up));
    // Row 2 is Wednesday 31 December and hidden, so Up finds no row to go to and the keyboard
    // stays.
    EXPECT_EQ(focusedName(), "PC3D_hRV(3)");
    press(plain(Key::Down));
    press(plain(Key::Down));
    EXPECT_EQ(focusedName(), "PC3D_hRV(5)");
    // The tab stop moves along with the keyboard, so that Tab comes back to the row last used.
    EXPECT_TRUE(control("PC3D_hRV", 5).tabStop);
    EXPECT_FALSE(control("PC3D_hRV", 3).tabStop);
    press(plain(Key::Enter));
    EXPECT_TRUE(control("GB3D_rv").visible);
    // Row 5 is the Saturday of the week that began on 29 December 2025, so the editor must open on
    // 3 January.
    EXPECT_EQ(control("T_rv").accessibleName, "Note for Saturday 3 January 2026");
    click("B_esc");
    EXPECT_EQ(focusedName(), "PC3D_hRV(5)");
}

TEST_F(Keyboard, TheYearlyPictureAndTheWheelStepUpToTheLimits) {
    start("YEARLY", {9997, 6, 1});
    EXPECT_EQ(focusedName(), "P_year");
    press(plain(Key::PageDown));
    EXPECT_EQ(state().ShownYear, 9998);
    // A turn of several steps goes as far as the calendar allows: from 9998 one of the five steps
    // is possible, and the year ends at 9999. The arrow to the next year is then hidden, and it
    // comes back once the year is lower.
    wheel("GB3D_year", 5);
    EXPECT_EQ(state().ShownYear, 9999);
    EXPECT_FALSE(control("I_nextYear").visible);
    press(plain(Key::PageUp));
    EXPECT_EQ(state().ShownYear, 9998);
    EXPECT_TRUE(control("I_nextYear").visible);
    EXPECT_EQ(control("P_year").accessibleName, "Year 9998");

    KeyRig monthly;
    monthly.start("MONTHLY", {1900, 3, 10});
    monthly.wheel("GB3D_cal", -1);
    EXPECT_EQ(monthly.state().ShownMonth, 2);
    // From February 1900 one step back is possible, and the other three are dropped.
    monthly.wheel("GB3D_cal", -4);
    EXPECT_EQ(monthly.state().ShownMonth, 1);
    EXPECT_FALSE(monthly.control("I_back").visible);
    // Thirteen months after January 1900 is February 1901, so a turn carries over the end of the
    // year.
    monthly.wheel("GB3D_cal", 13);
    EXPECT_EQ(monthly.state().ShownMonth, 2);
    EXPECT_EQ(monthly.state().ShownYear, 1901);
    // The wheel does nothing while a panel blocks the grid.
    monthly.click("B_opt");
    monthly.wheel("GB3D_cal", 1);
    EXPECT_EQ(monthly.state().ShownMonth, 2);
}

TEST_F(Keyboard, SwatchesTakeSpaceAndArrowsAndShowTheChoice) {
    start("MONTHLY", {2026, 12, 24});
    press(plain(Key::Enter));
    model()("PC3D_color", 0).focus();
    // On the swatches an arrow moves the keyboard and chooses the colour at once, so two presses
    // from 0 leave both at 2.
    press(plain(Key::Right));
    press(plain(Key::Right));
    EXPECT_EQ(state().RvColorIndex, 2);
    EXPECT_EQ(focusedName(), "PC3D_color(2)");
    model()("PC3D_color", 4).focus();
    press(plain(Key::Space));
    // The choice is shown in three ways, by value, caption and bevel, so that it does not rest on
    // colour alone. The other four must be back in their plain state, which proves that the
    // earlier choice of 2 was cleared.
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(control("PC3D_color", c).value, c == 4 ? -1 : 0) << c;
        EXPECT_EQ(control("PC3D_color", c).caption.empty(), c != 4) << c;
        EXPECT_EQ(control("PC3D_color", c).bevel, c == 4 ? Bevel::Inset : Bevel::Raised) << c;
    }
}

// The keys the design table gives the controls, one per entry ("Ctrl+Q", "Esc"), with their control.
std::vector<std::pair<std::string, ControlId>> tableKeys(const ControlModel& model) {
    std::vector<std::pair<std::string, ControlId>> keys;
    for (ControlId id = 0; id < static_cast<ControlId>(model.size()); ++id) {
        const std::string& text = model.get(id).keys;
        for (std::size_t start = 0; start < text.size();) {
            // After the last entry find gives npos, which min turns into the end of the text;
            // start then lies past the end and the loop stops. For "A; B" the entries are cut at 0
            // to 1 and at 3 to 4. An empty text gives no entry.
            const std::size_t end = std::min(text.find("; ", start), text.size());
            keys.emplace_back(text.substr(start, end - start), id);
            start = end + 2;
        }
    }
    return keys;
}

TEST(KeyboardShortcuts, KeysSharedByTwoControlsLieInPanelsNeverOpenTogether) {
    const WindowFixture f;
    const ControlModel& model = f.window.model;
    const auto keys = tableKeys(model);
    // The options panel and the editor are never open together; nothing else shares a key.
    const ControlId options = model.id(controls::GB3D_options);
    const ControlId editor = model.id(controls::GB3D_rv);
    // Every pair comes up twice, once each way round, so the check has to accept the two panels in
    // either order. A key is not compared with other entries of its own control.
    for (const auto& [key, a] : keys)
        for (const auto& [other, b] : keys)
            if (a != b && key == other) {
                const ControlId pa = model.get(a).container, pb = model.get(b).container;
                EXPECT_TRUE((pa == options && pb == editor) || (pa == editor && pb == options)) << key;
            }
    std::vector<std::string> names;
    for (const auto& [key, id] : keys)
        names.push_back(key);
    // These keys must really be in the table; if it held none, the loop above would have nothing
    // to compare and would pass.
    for (const char* expected : {"Ctrl+Q", "Ctrl+O", "Ctrl+I", "Esc", "Return", "Ctrl+S", "Alt+1", "Alt+5"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
}

TEST(KeyboardShortcuts, TheHelpInEveryLanguageAndTheReadmeNameEveryShortcut) {
    // A file that cannot be opened reads as an empty text, which the ASSERT_FALSE below reports by
    // name.
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Keys named alike in every language: a letter or a digit with Ctrl or Alt, F1 and the sync's
    // F5. Alt+1 to Alt+5 are named as a range by their ends.
    const WindowFixture f;
    std::vector<std::string> names{"F1", "F5"};
    for (const auto& [key, id] : tableKeys(f.window.model)) {
        // "Ctrl+" has five characters, so a length of six leaves exactly one for the key. Longer
        // key names are words that differ between languages and cannot be searched for in each
        // file.
        const bool ctrlAndALetter = key.size() == 6 && key.starts_with("Ctrl+");
        if (ctrlAndALetter || key == "Alt+1" || key == "Alt+5")
            names.push_back(key);
    }
    ASSERT_EQ(names.size(), 8u);
    const std::string root = DAYSCAPE_SOURCE_DIR;
    for (const char* file :
         {"/assets/help/Orbe_GB.HLP", "/assets/help/Orbe_FR.HLP", "/assets/help/Orbe_SP.HLP", "/README.md"}) {
        const std::string text = read(root + file);
        ASSERT_FALSE(text.empty()) << file;
        for (const std::string& name : names)
            EXPECT_NE(text.find(name), std::string::npos) << file << " does not name " << name;
    }
}
