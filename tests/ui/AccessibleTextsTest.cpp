// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WindowFixture.h"

#include <gtest/gtest.h>

using namespace dayscape;
using namespace dayscape::test;

namespace {

// Checks the names a screen reader says and the tooltips shown, in several languages and views.
// TextsRig fixes today at 24 December 2026, stores the settings and two notes, then loads and
// paints the window, so a test only has to call start and read accessibleName and toolTip. It is
// kept apart from the gtest fixture so that one test can build several windows.
struct TextsRig : WindowFixture {
    void start(const char* country, const char* mode) {
        clock.date = {2026, 12, 24};
        setting("Country", country);
        setting("Mode", mode);
        profile.writePrivate("Rendez Vous", "20261222", "3/Dentist 10:00", "Orbe.INI");
        // The digit and the separator after it stay out of the shown text. The backslash and n are
        // two characters in the stored note and come back as one line break, while the markup is
        // kept as plain text.
        profile.writePrivate("Rendez Vous", "20261223", "1\\<b>R&D</b>\\nsecond line", "Orbe.INI");
        load();
        paint();
    }
    // December 2026 starts on a Tuesday, so FirstDayCol is 1 and day 22 lies in cell 1 + 22 - 1 =
    // 22.
    const Control& cell(int day) { return control("PC3D_number", state().FirstDayCol + day - 1); }
};

struct Texts : ::testing::Test, TextsRig {};

} // namespace

TEST_F(Texts, DayCellsAreNamedByDateAndNoteAndShowTheNoteAsTooltip) {
    start("", "MONTHLY");
    EXPECT_EQ(cell(22).accessibleName, "Tuesday 22 December 2026, Dentist 10:00");
    EXPECT_EQ(cell(22).toolTip, "Dentist 10:00");
    EXPECT_EQ(cell(24).accessibleName, "Thursday 24 December 2026");
    EXPECT_EQ(cell(24).toolTip, "");
    EXPECT_EQ(control("PC3D_month").accessibleName, "December 2026");

    // A new note is said and shown at once, without waiting for a redraw.
    click("PC3D_number", state().FirstDayCol + 23);
    model()("T_rv").setText("Party");
    click("B_ok");
    EXPECT_EQ(cell(24).accessibleName, "Thursday 24 December 2026, Party");
    EXPECT_EQ(cell(24).toolTip, "Party");
}

TEST_F(Texts, WeekRowsKeepTheWholeNoteInTheirTooltip) {
    start("", "WEEKLY");
    // Rows count from Monday as 0, so in the week of 21 to 27 December row 1 is the 22nd.
    const Control& tuesday = control("PC3D_hRV", 1);
    EXPECT_EQ(tuesday.accessibleName, "Tuesday 22 December 2026, Dentist 10:00");
    const Control& wednesday = control("PC3D_hRV", 2);
    EXPECT_EQ(wednesday.toolTip, "<b>R&D</b>\nsecond line");
    EXPECT_EQ(control("PC3D_NumWeek").accessibleName, "Week 52");
}

TEST_F(Texts, ButtonsArrowsAndSwatchesAreNamedInTheUsersLanguageWithTheirKeys) {
    struct Case {
        const char* country;
        const char* control;
        // Index -1 names a control outside an array. Swatches count from 0 but their keys from 1,
        // so index 1 goes with Alt+2.
        int index;
        const char* name;
        const char* toolTip;
    } cases[] = {
        {"", "B_quit", -1, "Quit", "Quit (Ctrl+Q)"},
        {"FR", "B_quit", -1, "Quitter", "Quitter (Ctrl+Q)"},
        {"SP", "B_opt", -1, "Opciones", "Opciones (Ctrl+O)"},
        {"", "I_next", -1, "Next month", "Next month (Page Down)"},
        {"FR", "I_backYear", -1, "Année précédente", "Année précédente (Page préc.)"},
        {"SP", "B_esc_options", -1, "Cancelar", "Cancelar (Esc)"},
        {"FR", "PC3D_color", 1, "Jaune", "Jaune (Alt+2)"},
        {"", "PC3D_color", 4, "Magenta", "Magenta (Alt+5)"},
        {"FR", "Ch3D_Remind", -1, "Rappel de la note du jour",
         "La note du jour en notification à chaque ouverture de session et après minuit (Alt+R)"},
    };
    for (const Case& c : cases) {
        // Each case needs a new window, because start stores the language before load.
        TextsRig f;
        f.start(c.country, "MONTHLY");
        EXPECT_EQ(f.control(c.control, c.index).accessibleName, c.name);
        EXPECT_EQ(f.control(c.control, c.index).toolTip, c.toolTip);
    }
    TextsRig french;
    french.start("FR", "MONTHLY");
    french.click("B_opt");
    EXPECT_EQ(french.control("SV_month").accessibleName, "Mois : Décembre");
    EXPECT_EQ(french.control("SV_year").accessibleName, "Année : 2026");
}
