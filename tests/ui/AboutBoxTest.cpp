// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Types.h"
#include "support/Fakes.h"
#include "ui/AboutText.h"
#include "ui/Handlers.h"
#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace dayscape {
namespace {

// Checks the about box from its texts up to the dialog as the user meets it. The first tests call
// the text functions alone, with tables of languages and processor flags. The later ones click
// B_about on a MainWindow built on fakes, whose ScriptedDialogHost copies what the dialog holds at
// each opening and then plays a fixed list of clicks back into its events. The host and the test
// share one call log, so the order of clicks and close can be compared as one list.
TEST(AboutTextTest, LinesInEachLanguage) {
    struct Case {
        int language;
        std::uint32_t flags;
        std::string cpu, mode;
    };
    // The codes 49 and 0 have no texts of their own here and come out in English, so English is
    // the fallback. A new language needs its own rows.
    const Case cases[] = {
        {LANG_SPANISH, 0x0428, "486 Coprocesador Matemático Encontrado", "Modo Extendido"},
        {LANG_SPANISH, WF_CPU286, "286 Coprocesador Matemático No Encontrado", "Modo Estándar"},
        {LANG_FRENCH, WF_CPU386, "386 Coprocesseur Mathématique Absent", "Mode Standard"},
        {LANG_FRENCH, WF_CPU486 | WF_80x87 | WF_ENHANCED, "486 Coprocesseur Mathématique Présent", "Mode Etendu"},
        {LANG_ENGLISH, WF_CPU486 | WF_80x87 | WF_ENHANCED, "486 Mathematic Coprocessor Encountered", "Extended Mode"},
        {49, WF_CPU386 | WF_80x87, "386 Mathematic Coprocessor Encountered", "Standard Mode"},
        {0, WF_CPU286, "286 Mathematic Coprocessor Not Found", "Standard Mode"},
        // The highest class wins when several bits are set.
        {LANG_ENGLISH, WF_CPU286 | WF_CPU386, "386 Mathematic Coprocessor Not Found", "Standard Mode"},
        // No processor bit: the line starts with the blank of the label.
        {LANG_ENGLISH, WF_80x87, " Mathematic Coprocessor Encountered", "Standard Mode"},
    };
    // The language and flags go into the message because a failing row is otherwise not told apart
    // from its neighbours.
    for (const Case& c : cases) {
        EXPECT_EQ(CpuLine(c.language, c.flags), c.cpu) << c.language << " " << c.flags;
        EXPECT_EQ(ModeLine(c.language, c.flags), c.mode) << c.language << " " << c.flags;
    }
    EXPECT_EQ(AboutTitle(LANG_FRENCH), "A propos de Dayscape");
    EXPECT_EQ(AboutTitle(LANG_SPANISH), "Acerca de Dayscape");
    EXPECT_EQ(AboutTitle(44), "About Dayscape");
}

// The numbers sit on the edges of the grouping: 999 takes no comma, 1000 takes the first, and the
// last is the largest value 64 bits can hold. 4294967296 is one more than 32 bits hold, so a
// narrower type on the way would turn it into 0.
TEST(AboutTextTest, MemoryLineGroupsAnyByteCount) {
    const std::pair<std::uint64_t, std::string> groups[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {4294967296ull, "4,294,967,296"},
        {6442450944ull, "6,442,450,944"},
        {18446744073709551615ull, "18,446,744,073,709,551,615"},
    };
    for (const auto& [number, text] : groups)
        EXPECT_EQ(GroupThousands(number), text);

    // The readings go in as flags, GDI, USER and free bytes, so {0, 72, 65, 12345678} must give
    // 72% for GDI and 65% for USER. Swapping the two fields would show here.
    EXPECT_EQ(MemoryLine(LANG_ENGLISH, {0, 72, 65, 12345678}), "GDI=72% USER=65% Free Memory = 12,345,678 bytes");
    EXPECT_EQ(MemoryLine(LANG_FRENCH, {0, 100, 5, 6442450944ull}),
              "GDI=100% USER=5% Mémoire Libre = 6,442,450,944 bytes");
    EXPECT_EQ(MemoryLine(LANG_SPANISH, {0, 0, 0, 1234567}), "GDI=0% USER=0% Memoria Libre = 1,234,567 bytes");
}

// Shows the dialog by recording what it holds, then plays the user's clicks into its events.
class ScriptedDialogHost final : public DialogHost, public test::Logging {
public:
    using Logging::Logging;
    // Returns once the clicks are used up, not when close() is called, so a click listed after
    // B_ok would still be delivered. Captions are kept by control name: of several controls with
    // one name, the last one's caption remains.
    void runModal(ControlModel& dialog, EventSink& sink) override {
        std::map<std::string, std::string> shown;
        for (ControlId id = 0; id < static_cast<ControlId>(dialog.size()); ++id)
            shown[dialog.get(id).name] = dialog.get(id).caption;
        shown["I_app picture"] = dialog.get("I_app").picture;
        // The copy is stored before the first click, so whatever the handlers change later does
        // not alter what the opening is said to have shown.
        openings.push_back(shown);
        for (const std::string& name : clicks) {
            // Logged before the event is handled, so that a close() called by the handler lands
            // after its click in the log.
            log().add(test::call::Dialog, "click " + name);
            sink.handle(ControlEvent{name, -1, EventKind::Click});
        }
    }
    void close() override {
        log().add(test::call::Dialog, "close");
        ++closes;
    }

    std::vector<std::string> clicks{"PC3D_app", "Picture1", "B_ok"};
    std::vector<std::map<std::string, std::string>> openings;
    int closes = 0;
};

// The order of the members matters, as C++ builds them from top to bottom: the log comes before
// the fakes that are given it, and the window comes last because it is built from all the
// services.
struct AboutBoxTest : ::testing::Test {
    test::CallLog log;
    test::MemoryProfile profile{log, "/config/"};
    test::FakeClock clock;
    test::FakePictureLoader pictures{log};
    test::FakeHelpViewer help{log};
    test::FakeWallpaper wallpaper{log};
    test::FakeSystemInfo system;
    test::FakeWindowHost host{log};
    ScriptedDialogHost dialogs{log};
    test::SeededRandom random;
    MainWindow window{
        Services{profile, clock, pictures, help, wallpaper, system, host, dialogs, random, "/program/", "/data/"}};
};

TEST_F(AboutBoxTest, FillsTheBoxAndClosesOnOk) {
    window.state.LanguageCode = LANG_SPANISH;
    system.readings = {WF_CPU486 | WF_ENHANCED | WF_80x87, 72, 65, 6442450944ull};
    window.handle(ControlEvent{"B_about", -1, EventKind::Click});

    ASSERT_EQ(dialogs.openings.size(), 1u);
    // Looking up a name that was not recorded gives an empty string, so a missing control fails
    // the comparisons below instead of stopping the test.
    auto& shown = dialogs.openings[0];
    EXPECT_EQ(shown["F_about"], "Acerca de Dayscape");
    EXPECT_EQ(shown["PC3D_app"], "Dayscape 1.2");
    EXPECT_EQ(shown["I_app picture"], "asset:icon_app");
    EXPECT_EQ(shown["E_cpu"], "486 Coprocesador Matemático Encontrado");
    EXPECT_EQ(shown["E_mode"], "Modo Extendido");
    EXPECT_EQ(shown["E_memory"], "GDI=72% USER=65% Memoria Libre = 6,442,450,944 bytes");
    EXPECT_EQ(shown["PC3D_text1"], AboutTagline(LANG_SPANISH));
    // Without this check the line above would also pass if both the caption and the tagline were
    // empty.
    EXPECT_FALSE(shown["PC3D_text1"].empty());
    EXPECT_FALSE(shown["PC3D_text2"].empty());
    // Only the OK button closes the box.
    EXPECT_EQ(log.of(test::call::Dialog),
              (std::vector<std::string>{"click PC3D_app", "click Picture1", "click B_ok", "close"}));
    EXPECT_EQ(dialogs.closes, 1);
}

// The readings change between two openings of one window, so texts kept from the first opening
// would fail the second set of checks.
TEST_F(AboutBoxTest, MeasuresAgainAtEachOpening) {
    window.state.LanguageCode = LANG_ENGLISH;
    system.readings = {WF_CPU386, 50, 40, 1234567};
    window.handle(ControlEvent{"B_about", -1, EventKind::Click});
    system.readings = {WF_CPU486 | WF_ENHANCED, 49, 39, 7654321};
    window.handle(ControlEvent{"B_about", -1, EventKind::Click});

    ASSERT_EQ(dialogs.openings.size(), 2u);
    EXPECT_EQ(dialogs.openings[0]["E_cpu"], "386 Mathematic Coprocessor Not Found");
    EXPECT_EQ(dialogs.openings[0]["E_memory"], "GDI=50% USER=40% Free Memory = 1,234,567 bytes");
    EXPECT_EQ(dialogs.openings[1]["E_mode"], "Extended Mode");
    EXPECT_EQ(dialogs.openings[1]["E_memory"], "GDI=49% USER=39% Free Memory = 7,654,321 bytes");
    EXPECT_EQ(dialogs.closes, 2);
    // The main window's own controls are left as they were.
    EXPECT_EQ(window.model.form()->caption, "Dayscape");
}

} // namespace
} // namespace dayscape
