// SPDX-License-Identifier: GPL-3.0-or-later
#include "appointments/Editor.h"
#include "core/Utf8.h"
#include "platform/linux/IniProfile.h"
#include "support/WindowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace dayscape;
using namespace dayscape::test;

namespace {

// Drives the appointment editor through window events and checks the controls, the editor state
// and the stored notes after each step. A test first stores notes, then loads the window with a
// mode and a fixed date, then clicks and types by control name. The window fixture works on a
// profile held in memory, while the two tests on a real INI file build their own window over a
// temporary folder. The last test records change notices instead of final values. The helper below
// returns the indexes of the inset swatches and requires the others to be raised, so comparing
// with a one-element list proves a single choice.
std::vector<int> pressedSwatches(const ControlModel& model) {
    std::vector<int> pressed;
    for (int c = 0; c < 5; ++c) {
        if (model.get("PC3D_color", c).bevel == Bevel::Inset)
            pressed.push_back(c);
        else
            EXPECT_EQ(model.get("PC3D_color", c).bevel, Bevel::Raised) << c;
    }
    return pressed;
}

// Kept apart from the gtest fixture so that a test can also create fresh windows of its own, one
// per case, as the step test at the end does.
struct EditorWindow : WindowFixture {
    // The clock and the mode must be set before the load, which reads them. The log is cleared
    // last, so a later count of writes covers only what the test itself caused.
    void start(const char* mode, Date today) {
        clock.date = today;
        setting("Mode", mode);
        load();
        profile.log().clear();
    }
    // Writes the raw entry past the window, so malformed or hand-edited entries can be planted.
    // Nothing is repainted: a note that a cell should show must be stored before start(), while
    // one that is only opened may come later.
    void store(const char* key, std::string_view value) {
        profile.writePrivate("Rendez Vous", key, value, "Orbe.INI");
        profile.log().clear();
    }
    std::string stored(const char* key) const { return profile.value("Orbe.INI", "Rendez Vous", key); }
    // Valid only after a load, since FirstDayCol depends on the month shown. 1 March 1996 is a
    // Friday, so FirstDayCol is 4 and day 7 lies in cell 4 + 7 - 1 = 10.
    int cellOf(int day) { return state().FirstDayCol + day - 1; }
    // Replaces the whole text as typing would leave it, then sends the Change event, because
    // setting the model's text is not itself an event to the window.
    void type(std::string text) {
        model()("T_rv").setText(std::move(text));
        send("T_rv", EventKind::Change);
    }
    // Asks for the effective state rather than the control's own flags, so a button also counts as
    // dead when a frame around it is disabled or hidden.
    bool reacts(std::string_view name, int index = -1) {
        const ControlId id = model().id(name, index);
        return model().isEffectivelyEnabled(id) && model().isEffectivelyVisible(id);
    }
    // Holds after a save and after a cancel, in both modes. The weekly selection is kept in
    // SelectedWeekCol, which the weekly test checks itself.
    void expectClosed() {
        EXPECT_FALSE(control("GB3D_rv").visible);
        EXPECT_TRUE(control("GB3D_Orbe").visible);
        EXPECT_FALSE(control("S_rounded").visible);
        EXPECT_FALSE(control("I_rounded").visible);
        for (const char* frame : {"GB3D_cal", "GB3D_hebdo", "GB3D_bar"})
            EXPECT_TRUE(control(frame).enabled) << frame;
        EXPECT_EQ(state().SelectedCell, -1);
    }
};

// The gtest form of EditorWindow: each TEST_F gets a new window, profile and clock.
struct Editor : ::testing::Test, EditorWindow {};

// Every change notice of the model as "name(index) property", with "write" where the store wrote.
struct StepLog {
    // The subscription captures this object and the window, so the log must be destroyed before
    // the window it watches; declaring it after the window ensures that. Writes give no notice of
    // their own. They are picked up at the next change, before that change is added, which keeps a
    // write that came first in front of it.
    explicit StepLog(EditorWindow& w) : window(w) {
        subscription = w.model().subscribe([this](ControlId id, Property property) {
            noteWrites();
            const Control& c = window.model().get(id);
            // What only the keyboard and screen readers see (values, names, tab stops) is not a step.
            if (propertyName(property) == "other")
                return;
            steps.push_back(c.name + (c.index >= 0 ? "(" + std::to_string(c.index) + ")" : "") + " " +
                            propertyName(property));
        });
    }
    ~StepLog() { window.model().unsubscribe(subscription); }
    // Adds one step for each write since the last call. It also runs ahead of notices that are
    // then ignored, so a write is placed as early as it can be known.
    void noteWrites() {
        for (; writes < window.profile.writes().size(); ++writes)
            steps.push_back("write");
    }
    // Picks up writes that no change followed, then hands over the steps and leaves the list
    // empty, so the next call returns only what happened since.
    std::vector<std::string> take() {
        noteWrites();
        return std::exchange(steps, {});
    }
    // The names are used in the expected lists of the step test; a property that falls to "other"
    // is left out of the log.
    static std::string propertyName(Property p) {
        switch (p) {
        case Property::Caption: return "caption";
        case Property::Visible: return "visible";
        case Property::Enabled: return "enabled";
        case Property::BackColour: return "back";
        case Property::Bevel: return "bevel";
        case Property::Geometry: return "geometry";
        case Property::Text: return "text";
        case Property::Selection: return "selection";
        case Property::Focus: return "focus";
        default: return "other";
        }
    }

    EditorWindow& window;
    int subscription = 0;
    // How many entries of the profile's write log are already steps. It starts at 0 and so expects
    // a log that start() has just cleared; clearing it while this object lives would make later
    // writes go unseen.
    std::size_t writes = 0;
    std::vector<std::string> steps;
};

} // namespace

TEST_F(Editor, OpeningACellMarksItLoadsTheNoteAndBlocksTheRest) {
    store("19960307", "3/Lunch");
    start("MONTHLY", {1996, 3, 7});
    const int cell = cellOf(7);
    // A live reference, not a copy: the checks after the click read the cell's new state through
    // it.
    const Control& number = control("PC3D_number", cell);
    model()("T_rv").setWidth(100).setHeight(100); // resized at every opening
    click("PC3D_number", cell);

    EXPECT_EQ(state().SelectedCell, cell);
    EXPECT_FALSE(number.visible);
    const Control& label = control("S_rounded");
    const Control& ring = control("I_rounded");
    EXPECT_TRUE(label.visible);
    EXPECT_EQ(label.caption, "7");
    // The marker is placed relative to the hidden cell, so its position follows whichever day is
    // opened.
    EXPECT_EQ(label.left, number.left + 15);
    EXPECT_EQ(label.top, number.top + 60);
    EXPECT_TRUE(ring.visible);
    EXPECT_EQ(ring.left, number.left + 90);
    EXPECT_EQ(ring.top, number.top - 15);

    EXPECT_EQ(pressedSwatches(model()), std::vector<int>{3});
    const Control& field = control("T_rv");
    EXPECT_EQ(field.text, "Lunch");
    // The whole note is selected from its start, 5 characters for "Lunch", so that typing replaces
    // it.
    EXPECT_EQ(field.selStart, 0);
    EXPECT_EQ(field.selLength, 5);
    EXPECT_EQ(field.width, 4755);
    EXPECT_EQ(field.height, 1395);
    EXPECT_EQ(model().focused(), model().id("T_rv"));

    EXPECT_TRUE(control("GB3D_rv").visible);
    EXPECT_FALSE(control("GB3D_Orbe").visible);
    // Disabling these three frames is what blocks the rest of the window while the panel is open.
    for (const char* frame : {"GB3D_cal", "GB3D_hebdo", "GB3D_bar"})
        EXPECT_FALSE(control(frame).enabled) << frame;
    // The window layer drops clicks on controls that do not react: options and quit are dead.
    EXPECT_FALSE(reacts("B_opt"));
    EXPECT_FALSE(reacts("B_quit"));
    EXPECT_FALSE(reacts("PC3D_number", cellOf(8)));
    for (const char* name : {"T_rv", "B_ok", "B_esc"})
        EXPECT_TRUE(reacts(name)) << name;
    EXPECT_TRUE(reacts("PC3D_color", 4));
    EXPECT_TRUE(profile.writes().empty());
}

TEST_F(Editor, LoadsEachKindOfEntry) {
    struct Case {
        const char* entry; // "" for none
        int colour;
        const char* text;
        int selected; // characters
    };
    // A colour index above 4 has no swatch and falls back to 0, though its note is kept. The
    // selection counts characters: "Café" is 5 bytes long but selects 4.
    const std::vector<Case> cases{
        {"3/Lunch", 3, "Lunch", 5},
        {"", 0, "", 0},
        {"8/Hand edited", 0, "Hand edited", 11}, // no sixth colour
        {"2", 2, "", 0},
        {"4/Caf\xc3\xa9", 4, "Caf\xc3\xa9", 4},
    };
    start("MONTHLY", {1996, 3, 7});
    for (const Case& c : cases) {
        // Stored while the window is already loaded, so the values below can only come from the
        // store being read at the opening, not from the painted cell.
        store("19960312", c.entry);
        // Stale text shows that an opening replaces the field even when the day has no note.
        model()("T_rv").setText("left from the last opening");
        click("PC3D_number", cellOf(12));
        EXPECT_EQ(pressedSwatches(model()), std::vector<int>{c.colour}) << c.entry;
        EXPECT_EQ(state().RvColorIndex, c.colour) << c.entry;
        EXPECT_EQ(control("T_rv").text, c.text) << c.entry;
        EXPECT_EQ(control("T_rv").selStart, 0) << c.entry;
        EXPECT_EQ(control("T_rv").selLength, c.selected) << c.entry;
        click("B_esc");
    }
}

TEST_F(Editor, SavingWritesTheChosenColourAndRepaintsTheCell) {
    store("19960307", "3/Lunch");
    start("MONTHLY", {1996, 3, 7});
    const int cell = cellOf(7);
    click("PC3D_number", cell);
    click("PC3D_color", 4);
    EXPECT_TRUE(profile.writes().empty()); // nothing before the save
    click("B_ok");

    // Opening the cell and choosing a colour leave the store alone; the save makes a single write.
    ASSERT_EQ(profile.writes().size(), 1u);
    EXPECT_EQ(stored("19960307"), "4/Lunch");
    EXPECT_TRUE(control("PC3D_number", cell).visible);
    EXPECT_EQ(control("PC3D_number", cell).back, colours::Magenta);
    expectClosed();
}

TEST_F(Editor, CancellingWritesNothingAndShowsTheCellAsItWas) {
    store("19960307", "3/Lunch");
    start("MONTHLY", {1996, 3, 7});
    const int cell = cellOf(7);
    click("PC3D_number", cell);
    click("PC3D_color", 4);
    type("Dinner");
    click("B_esc");

    EXPECT_TRUE(profile.writes().empty());
    EXPECT_EQ(stored("19960307"), "3/Lunch");
    EXPECT_TRUE(control("PC3D_number", cell).visible);
    // Cyan is colour 3, the stored one; the clicked 4 would have painted magenta.
    EXPECT_EQ(control("PC3D_number", cell).back, colours::Cyan);
    expectClosed();
}

TEST_F(Editor, AnEmptyDaySavedUnchangedIsWrittenAsGreyAndEmpty) {
    store("19960307", "3/Lunch");
    start("MONTHLY", {1996, 3, 7});
    click("PC3D_number", cellOf(7));
    click("B_esc");
    click("PC3D_number", cellOf(8)); // the field still holds "Lunch" from the last opening
    EXPECT_EQ(control("T_rv").text, "");
    EXPECT_EQ(pressedSwatches(model()), std::vector<int>{0});
    click("B_ok");
    // A day without a key gets one on saving: colour 0, the slash and an empty note.
    EXPECT_EQ(stored("19960308"), "0/");
    EXPECT_EQ(control("PC3D_number", cellOf(8)).back, colours::LightGrey);
}

TEST_F(Editor, NoTraceOfTheMarkerAfterClosingOrAMonthChange) {
    start("MONTHLY", {1996, 3, 7});
    // Both ways of closing are tried. The step back at the end of each pass returns to March, so
    // the second pass starts from the same month.
    for (const char* closer : {"B_ok", "B_esc"}) {
        click("PC3D_number", cellOf(20));
        click(closer);
        expectClosed();
        click("I_next");
        EXPECT_FALSE(control("S_rounded").visible) << closer;
        EXPECT_FALSE(control("I_rounded").visible) << closer;
        int shownCells = 0;
        for (int k = 0; k < 42; ++k)
            shownCells += control("PC3D_number", k).visible ? 1 : 0;
        // 20 March was cell 4 + 19 = 23. April 1996 starts on a Monday, so cell 23 then stands for
        // 24 April, and a cell left hidden would make the count 29.
        EXPECT_EQ(shownCells, 30) << closer; // April, every day shown
        click("I_back");
    }
}

TEST_F(Editor, OpeningAnotherCellGivesTheFirstOneBack) {
    // Only reachable if the window layer let a click through to the disabled grid; the first cell
    // must not stay hidden for good.
    start("MONTHLY", {1996, 3, 7});
    // The fixture's click goes straight to the window's handler, without the check for disabled
    // controls, so the second click arrives although the grid is blocked.
    click("PC3D_number", cellOf(7));
    click("PC3D_number", cellOf(9));
    EXPECT_TRUE(control("PC3D_number", cellOf(7)).visible);
    EXPECT_FALSE(control("PC3D_number", cellOf(9)).visible);
    EXPECT_EQ(control("S_rounded").caption, "9");
    click("B_esc");
    for (int day : {7, 9})
        EXPECT_TRUE(control("PC3D_number", cellOf(day)).visible) << day;
}

TEST_F(Editor, SwatchClicksLeaveExactlyTheLastOnePressed) {
    store("19960307", "3/Lunch");
    start("MONTHLY", {1996, 3, 7});
    click("PC3D_number", cellOf(7));
    // The repeated 1 and 0 show that clicking the chosen swatch again keeps it pressed instead of
    // releasing it.
    for (int c : {1, 1, 4, 3, 0, 0, 2}) {
        click("PC3D_color", c);
        EXPECT_EQ(pressedSwatches(model()), std::vector<int>{c});
        EXPECT_EQ(state().RvColorIndex, c);
    }
    click("B_esc");
    // The next opening starts from the day's own colour, not from the last click.
    click("PC3D_number", cellOf(7));
    EXPECT_EQ(pressedSwatches(model()), std::vector<int>{3});
}

TEST_F(Editor, TheWeeklyRowIsRepaintedAtOnceWithoutARedraw) {
    store("19950314", "1/Old");
    start("WEEKLY", {1995, 3, 15}); // Wednesday: Tuesday 14 is row 1
    ASSERT_EQ(control("PC3D_hNum", 1).caption, "14");
    click("PC3D_hRV", 1);
    EXPECT_EQ(state().SelectedWeekCol, 1);
    EXPECT_EQ(control("T_rv").text, "Old");
    EXPECT_EQ(pressedSwatches(model()), std::vector<int>{1});
    EXPECT_FALSE(control("S_rounded").visible); // the list has no marker
    EXPECT_FALSE(control("GB3D_hebdo").enabled);
    EXPECT_FALSE(reacts("B_about"));

    click("PC3D_color", 2);
    type("Dentist\n10:00");
    // The clock moves on while the editor is open. TodayDay staying at 15 below then proves that
    // the save painted only the row and did not redraw the week.
    clock.date = {1995, 3, 16}; // a redraw would move today
    click("B_ok");

    EXPECT_EQ(control("PC3D_hRV", 1).caption, "Dentist\n10:00");
    EXPECT_EQ(control("PC3D_hRV", 1).back, colours::Green);
    EXPECT_EQ(state().TodayDay, 15);
    EXPECT_EQ(state().SelectedWeekCol, -1);
    ASSERT_EQ(profile.writes().size(), 1u);
    // A note with a line break is stored escaped after a backslash separator, so the entry is
    // compared through ParseAppointment rather than as raw text.
    EXPECT_EQ(ParseAppointment(window.store.ReadAppointment(1995, 3, 14)).note, "Dentist\n10:00");
    EXPECT_EQ(ParseAppointment(stored("19950314")).colourIndex, 2);
    expectClosed();

    // Cancel leaves the row and the store alone.
    click("PC3D_hRV", 4);
    type("never");
    click("B_esc");
    EXPECT_EQ(control("PC3D_hRV", 4).caption, "");
    // Still the one write of the save above; the log was not cleared in between.
    EXPECT_EQ(profile.writes().size(), 1u);
    expectClosed();
}

TEST_F(Editor, SaveAndCancelDoNothingWhileTheEditorIsClosed) {
    // The keyboard can send them without the panel; they must not write a day of their own.
    start("MONTHLY", {1996, 3, 7});
    click("B_ok");
    click("B_esc");
    EXPECT_TRUE(profile.writes().empty());
    EXPECT_TRUE(control("GB3D_Orbe").visible);
    EXPECT_FALSE(control("GB3D_rv").visible);
}

TEST_F(Editor, TheNoteFieldKeepsWhatReadsBackWhole) {
    const std::string a250(250, 'a');
    const std::string e300 = [] {
        std::string s;
        for (int i = 0; i < 300; ++i)
            s += "\xc3\xa9";
        return s;
    }();
    struct Case {
        const char* what;
        std::string typed;
        std::string kept;
    };
    // The note may cost 252 characters as stored, since the read stops at 254 and the colour and
    // separator take two. Without a line break a note is stored as typed; with one, each break
    // character and each backslash costs two. So 250 letters and a break make exactly 252, while
    // 251 and a break make 253 and lose the break. 130 backslashes cost 130 alone but 262 with a
    // break, so the break goes. A CR LF pair costs four and is dropped whole: 249 + 4 is 253.
    const std::vector<Case> cases{
        {"300 characters", std::string(300, 'x'), std::string(252, 'x')},
        {"exactly the limit", std::string(252, 'x'), std::string(252, 'x')},
        {"characters, not bytes", e300, e300.substr(0, 504)},
        {"a line break takes two", a250 + "\nbb", a250 + "\n"},
        {"a line break that no longer fits", a250 + "a\nb", a250 + "a"},
        {"backslashes cost two once escaped", std::string(130, '\\') + "\nz", std::string(130, '\\')},
        {"no half line break", std::string(249, 'a') + "\r\nx", std::string(249, 'a')},
        {"short note with breaks", "one\ntwo\n", "one\ntwo\n"},
    };
    start("MONTHLY", {1996, 3, 7});
    for (const Case& c : cases) {
        click("PC3D_number", cellOf(7));
        type(c.typed);
        const Control& field = control("T_rv");
        EXPECT_EQ(field.text, c.kept) << c.what;
        // After a cut the caret stands behind the last kept character, counted in characters: 252
        // for the accented text, not its 504 bytes. Text that fits is not checked for its caret.
        if (c.kept != c.typed) {
            EXPECT_EQ(field.selStart, static_cast<int>(utf8::length(c.kept))) << c.what;
            EXPECT_EQ(field.selLength, 0) << c.what;
        }
        click("B_ok");
        // What was kept is exactly what the store gives back, and what the next opening shows.
        EXPECT_EQ(ParseAppointment(window.store.ReadAppointment(1996, 3, 7)).note, c.kept) << c.what;
        // The second opening reads the saved entry back, so a limit that let through more than the
        // store returns would show here as a shorter text.
        click("PC3D_number", cellOf(7));
        EXPECT_EQ(control("T_rv").text, c.kept) << c.what;
        click("B_esc");
    }
}

TEST_F(Editor, AFailedSaveKeepsTheEditorOpenAndTheDayAsItWas) {
    store("19950314", "1/Old");
    start("WEEKLY", {1995, 3, 15});
    click("PC3D_hRV", 1);
    click("PC3D_color", 2);
    type("Dentist");
    profile.failWrites = true;
    click("B_ok");

    EXPECT_TRUE(control("GB3D_rv").visible);
    // Text and colour stay in the panel, so the same save can be tried again without typing.
    EXPECT_EQ(control("T_rv").text, "Dentist");
    EXPECT_EQ(state().RvColorIndex, 2);
    EXPECT_EQ(control("PC3D_hRV", 1).caption, "Old");
    // The row keeps the stored colour 1 and its old text: it is painted only once the write has
    // succeeded.
    EXPECT_EQ(control("PC3D_hRV", 1).back, colours::Yellow);
    EXPECT_FALSE(control("GB3D_bar").enabled);
    ASSERT_EQ(dialogs.told().size(), 1u);
    EXPECT_EQ(dialogs.told()[0], "Dayscape: The note was not saved.\n\n/config/Orbe.INI: No space left on device");

    // Once the disk has room again the same save goes through.
    profile.failWrites = false;
    click("B_ok");
    EXPECT_EQ(stored("19950314"), "2/Dentist");
    EXPECT_EQ(control("PC3D_hRV", 1).caption, "Dentist");
    expectClosed();
    // Still the one message from the failure; a save that works tells nothing.
    EXPECT_EQ(dialogs.told().size(), 1u);
}

TEST(EditorOnIniFile, AReadOnlySettingsFileIsToldInTheUsersLanguage) {
    TempDir dir;
    const std::string file = dir.write("Orbe.INI", "[Pavonet Dayscape]\nMode=MONTHLY\nCountry=FR\nImageDir=/p/\n");
    // The file is made read-only before the window loads, so reading the settings works and only
    // the save fails.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    IniProfileService profile(dir.str());
    FakeServices fakes;
    fakes.clock.date = {1996, 3, 7};
    // Built by hand instead of through the fixture, because the profile must be the one that works
    // on a real file.
    MainWindow window{fakes.with(profile)};
    window.handle({"FM_cal", -1, EventKind::Load});
    const int cell = window.state.FirstDayCol + 6;
    const Colour before = window.model.get("PC3D_number", cell).back;
    window.handle({"PC3D_number", cell, EventKind::Click});
    window.model("T_rv").setText("Réunion");
    window.handle({"T_rv", -1, EventKind::Change});
    // Keeps anything printed on stderr during the failed save out of the test's output; the
    // captured text is not checked.
    testing::internal::CaptureStderr();
    window.handle({"B_ok", -1, EventKind::Click});
    testing::internal::GetCapturedStderr();

    ASSERT_EQ(fakes.dialogs.told().size(), 1u);
    EXPECT_EQ(fakes.dialogs.told()[0],
              "Dayscape: La note n'a pas été enregistrée.\n\n" + file + ": le fichier est en lecture seule");
    EXPECT_TRUE(window.model.get("GB3D_rv").visible);
    EXPECT_EQ(window.model.get("PC3D_number", cell).back, before);

    // With the file writable again, a second click on the same open editor must save the typed
    // text. No swatch was chosen and the day had no entry, hence the 0 in front of the note.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    window.handle({"B_ok", -1, EventKind::Click});
    EXPECT_FALSE(window.model.get("GB3D_rv").visible);
    EXPECT_NE(dir.read("Orbe.INI").find("19960307=0/Réunion"), std::string::npos);
}

TEST(EditorOnIniFile, AMultiLineNoteComesBackOnTheNextRun) {
    TempDir dir;
    const std::string note = "Line one\nLine two\n\tC:\\path\\new = [x]; \"q\"";
    // Each run builds its own profile service, services and window and destroys them at the end.
    // Only the folder on disk is shared, so what the second run shows must have come from the
    // file.
    auto run = [&](auto&& body) {
        IniProfileService profile(dir.str());
        FakeServices fakes;
        fakes.clock.date = {1996, 3, 7};
        MainWindow window{fakes.with(profile)};
        profile.writePrivate("Pavonet Dayscape", "Mode", "MONTHLY", "Orbe.INI");
        window.handle({"FM_cal", -1, EventKind::Load});
        body(window);
    };
    auto click = [](MainWindow& window, const char* name, int index = -1) {
        window.handle({name, index, EventKind::Click});
    };
    run([&](MainWindow& window) {
        click(window, "PC3D_number", window.state.FirstDayCol + 6);
        window.model("T_rv").setText(note);
        window.handle({"T_rv", -1, EventKind::Change});
        click(window, "PC3D_color", 2);
        click(window, "B_ok");
    });
    const std::string file = dir.read("Orbe.INI");
    // The line breaks make this an escaped entry: a backslash follows the colour, each break
    // becomes a backslash and an n, and each backslash in the path is doubled. The tab, brackets
    // and quotes stay as they are. The leading line feed and the closing CR LF pin the entry to
    // one whole line of the file.
    EXPECT_NE(file.find("\n19960307=2\\Line one\\nLine two\\n\tC:\\\\path\\\\new = [x]; \"q\"\r\n"), std::string::npos)
        << file;
    run([&](MainWindow& window) {
        // The cell is green before any click, so the colour is read from the file at the load.
        EXPECT_EQ(window.model.get("PC3D_number", window.state.FirstDayCol + 6).back, colours::Green);
        click(window, "PC3D_number", window.state.FirstDayCol + 6);
        EXPECT_EQ(window.model.get("T_rv").text, note);
        EXPECT_EQ(window.state.RvColorIndex, 2);
    });
}

// Within one click the screen shows only the end result, so the changes count, not their order; a
// save writes before any of them.
TEST(EditorSteps, OpeningSaveAndCancelChangeTheirControlsAndWriteFirst) {
    using Steps = std::vector<std::string>;
    // The changes in a fixed order, with the writes kept in front.
    auto join = [](std::initializer_list<Steps> parts) {
        // Used on expected and recorded steps alike, which makes the comparison ignore order but
        // not number: a control changed twice must be listed twice. Since it moves writes to the
        // front wherever they happened, it cannot show that a write came first; the loop below
        // checks that on the raw steps.
        Steps all;
        for (const Steps& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        std::stable_partition(all.begin(), all.end(), [](const std::string& step) { return step == "write"; });
        std::sort(std::find_if(all.begin(), all.end(), [](const std::string& step) { return step != "write"; }),
                  all.end());
        return all;
    };
    // Cell 10 holds 7 March 1996 (1 March is a Friday); row 1 holds Tuesday 14 March 1995.
    const Steps marker{"PC3D_number(10) visible", "S_rounded caption",  "S_rounded geometry", "S_rounded geometry",
                       "S_rounded visible",       "I_rounded geometry", "I_rounded geometry", "I_rounded visible"};
    // Each swatch takes its bevel and its check mark (the chosen one) or none.
    const Steps opening{"PC3D_color(0) bevel", "PC3D_color(0) caption", "PC3D_color(1) bevel", "PC3D_color(1) caption",
                        "PC3D_color(2) bevel", "PC3D_color(2) caption", "PC3D_color(3) bevel", "PC3D_color(3) caption",
                        "PC3D_color(4) bevel", "PC3D_color(4) caption", "T_rv text",           "T_rv selection",
                        "PC3D_color(3) bevel", "PC3D_color(3) caption", "T_rv geometry",       "T_rv geometry",
                        "GB3D_rv visible",     "GB3D_Orbe visible",     "T_rv focus",          "GB3D_cal enabled",
                        "GB3D_hebdo enabled",  "GB3D_bar enabled"};
    const Steps panelGone{"GB3D_rv visible", "GB3D_Orbe visible", "GB3D_cal enabled"};
    // Once everything reacts again, the keyboard comes back to the edited day.
    const Steps restBack{"GB3D_hebdo enabled", "GB3D_bar enabled"};
    // A cancel gives these notices in weekly mode too, although no marker was shown there, while a
    // weekly save does not.
    const Steps markerGone{"I_rounded visible", "S_rounded visible"};
    struct Case {
        const char* mode;
        const char* closer;
        Steps closed; // what else the closing changes
    };
    // A save writes before anything on the screen changes, so a day is never painted as saved unsaved.
    const std::vector<Case> cases{
        {"MONTHLY", "B_ok", join({markerGone, {"PC3D_number(10) visible", "PC3D_number(10) back"}})},
        {"MONTHLY", "B_esc", join({markerGone, {"PC3D_number(10) visible"}})},
        {"WEEKLY", "B_ok", {"PC3D_hRV(1) back", "PC3D_hRV(1) caption"}},
        {"WEEKLY", "B_esc", markerGone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.closer);
        const bool monthly = std::string_view(c.mode) == "MONTHLY";
        // A new window for each case, so no note, selection or focus is left from the previous
        // one.
        EditorWindow w;
        // Another separator than "/", so that the save has something to write back.
        w.store("19960307", "3-Lunch");
        w.store("19950314", "3-Old");
        // Loads after the notes are stored and clears the write log, which the step log's counter
        // relies on.
        w.start(c.mode, monthly ? Date{1996, 3, 7} : Date{1995, 3, 15});
        // Subscribed only after the load, so the changes of the first painting are not recorded.
        StepLog log(w);
        w.click(monthly ? "PC3D_number" : "PC3D_hRV", monthly ? 10 : 1);
        // Swatch 3 is listed twice in the opening: once while the five are set up and again as the
        // day's own colour. The weekly list has the same steps without the marker.
        EXPECT_EQ(join({log.take()}), monthly ? join({marker, opening}) : join({opening}));
        // Another colour and text, so that a save has something to show.
        w.click("PC3D_color", 1);
        w.model()("T_rv").setText("New");
        // Drops the steps of choosing the colour and setting the text, so the next take() holds
        // only those of the closing.
        log.take();
        w.click(c.closer);
        const Steps written = std::string_view(c.closer) == "B_ok" ? Steps{"write"} : Steps{};
        const Steps closing = log.take();
        if (!written.empty()) {
            ASSERT_FALSE(closing.empty());
            // Checked on the steps in their recorded order, before join sorts them: the write must
            // come ahead of the first change on the screen.
            EXPECT_EQ(closing.front(), "write");
        }
        // The focus goes to the day that was edited, the cell in monthly mode and the row in
        // weekly mode, after a save as well as after a cancel.
        const std::string edited = monthly ? "PC3D_number(10) focus" : "PC3D_hRV(1) focus";
        EXPECT_EQ(join({closing}), join({written, panelGone, c.closed, restBack, {edited}}));
    }
}
