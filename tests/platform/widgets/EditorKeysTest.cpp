// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/QtTestSupport.h"

#include "platform/widgets/ControlBinding.h"
#include "platform/widgets/EditorKeys.h"
#include "support/WindowFixture.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <optional>

namespace dayscape::test {
namespace {

// Passes every event to the main window and keeps a log of them.
class Forwarder final : public EventSink {
public:
    explicit Forwarder(EventSink& inner) : m_inner(inner) {}
    void handle(const ControlEvent& event) override {
        // Logged before it is passed on, so an event that the handling itself raises comes later
        // in the log than the one that caused it.
        log.handle(event);
        m_inner.handle(event);
    }
    RecordingSink log;

private:
    EventSink& m_inner;
};

// Bases are built before members, and a QWidget may only be created once a QApplication exists, so
// the application support has to stay a base while the form is a member.
class EditorKeysTest : public ::testing::Test, public WithQtApp, public WindowFixture {
protected:
    EditorKeysTest() {
        clock.date = {1996, 3, 7};
        setting("Mode", "MONTHLY");
        load();
        profile.writePrivate("Rendez Vous", "19960307", "3/Lunch", "Orbe.INI");
        // The note just stored would otherwise count as a write and break the checks that nothing
        // was saved.
        profile.log().clear();
        form.show();
        form.activateWindow();
        // Qt reports a focus widget only for an active window, and press() sends its keys to that
        // widget.
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
    }
    QPlainTextEdit* note() { return dynamic_cast<QPlainTextEdit*>(binding.widget("T_rv")); }
    void open() {
        // The first of the month sits at FirstDayCol, so 7 March is six cells further on.
        click("PC3D_number", state().FirstDayCol + 6);
        QApplication::processEvents();
        sink.log.events.clear();
        profile.log().clear();
    }
    // A key press and release on the focused widget, as the keyboard delivers them.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
        // Picked once for both events: the release goes to the widget that got the press, even if
        // the press closed the editor and moved the focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &up);
        QApplication::processEvents();
    }
    bool editorOpen() { return control("GB3D_rv").visible; }

    // Declaration order matters: the binding and the keys take references to the sink and the
    // form, so both must be built before them and destroyed after them.
    Forwarder sink{window};
    QWidget form;
    qt::ControlBinding binding{window.model, sink, form};
    qt::EditorKeys keys{form, window.model, sink};
};

TEST_F(EditorKeysTest, EscapeCancelsAndTheNoteFieldHasTheFocus) {
    open();
    ASSERT_TRUE(editorOpen());
    EXPECT_EQ(QApplication::focusWidget(), note());
    press(Qt::Key_X, Qt::NoModifier, QStringLiteral("x")); // replaces the selected note
    EXPECT_EQ(control("T_rv").text, "x");
    press(Qt::Key_Escape);
    EXPECT_FALSE(editorOpen());
    EXPECT_TRUE(profile.writes().empty());
    // Escape reaches the window as a click on the cancel button, so key and mouse share one path.
    EXPECT_EQ(sink.log.log().back(), "B_esc Click");
}

TEST_F(EditorKeysTest, EnterIsALineBreakAndCtrlEnterOrCtrlSSaves) {
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Case& c : {Case{"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier},
                          Case{"Ctrl+keypad Enter", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier},
                          Case{"Ctrl+S", Qt::Key_S, Qt::ControlModifier}}) {
        open();
        // Drops the selection that opening the editor leaves on the note; without it Return would
        // replace "Lunch" instead of adding a line after it.
        press(Qt::Key_End);
        press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        press(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        EXPECT_TRUE(editorOpen()) << c.what;
        EXPECT_EQ(control("T_rv").text, "Lunch\nb") << c.what;
        press(c.key, c.modifiers);
        EXPECT_FALSE(editorOpen()) << c.what;
        EXPECT_EQ(ParseAppointment(window.store.ReadAppointment(1996, 3, 7)).note, "Lunch\nb") << c.what;
        // The save left "Lunch\nb" in the store; the next round has to start from "Lunch" again or
        // its text would grow to "Lunch\nb\nb".
        profile.writePrivate("Rendez Vous", "19960307", "3/Lunch", "Orbe.INI");
    }
}

TEST_F(EditorKeysTest, TheEditorKeysAreDeadWhileTheEditorIsClosed) {
    sink.log.events.clear();
    // Keeps the focus off the day cells, where a plain Return would open a day.
    form.setFocus();
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_S)})
        press(key, Qt::ControlModifier);
    press(Qt::Key_Escape);
    press(Qt::Key_Return);
    press(Qt::Key_3, Qt::AltModifier);
    EXPECT_TRUE(sink.log.events.empty());
    EXPECT_TRUE(profile.writes().empty());
}

TEST_F(EditorKeysTest, AltAndADigitPicksASwatch) {
    open();
    press(Qt::Key_5, Qt::AltModifier);
    // Digits count from one and swatches from zero, so Alt+5 gives index 4. The stored "3/Lunch"
    // had index 3 selected, which is why that swatch must be raised again.
    EXPECT_EQ(state().RvColorIndex, 4);
    EXPECT_EQ(control("PC3D_color", 4).bevel, Bevel::Inset);
    EXPECT_EQ(control("PC3D_color", 3).bevel, Bevel::Raised);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(window.store.ReadAppointment(1996, 3, 7), "4/Lunch");
}

TEST_F(EditorKeysTest, EscapeCancelsAndEnterConfirmsTheOptionsPanel) {
    click("B_opt");
    window.model("SV_year").setValue(2001);
    press(Qt::Key_Escape);
    EXPECT_FALSE(control("GB3D_options").visible);
    // The bar's 2001 was only a proposal: Escape drops it, while the same value confirmed below
    // becomes the shown year.
    EXPECT_EQ(state().ShownYear, 1996);

    click("B_opt");
    window.model("SV_year").setValue(2001);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(control("GB3D_options").visible);
    EXPECT_EQ(state().ShownYear, 2001);
    // Closed again, Enter is the grid's once more: it opens the day that holds the keyboard.
    EXPECT_EQ(sink.log.log().back(), "B_ok_options Click");
}

TEST_F(EditorKeysTest, CtrlQQuitsOnlyWhereTheQuitButtonCouldBeClicked) {
    click("B_opt");
    press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(host.ended);
    // With the panel closed the same key now quits, which shows that the open panel was what held
    // it back before.
    click("B_esc_options");
    press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(host.ended);
    EXPECT_EQ(sink.log.log().back(), "B_quit Click");
}

} // namespace
} // namespace dayscape::test
