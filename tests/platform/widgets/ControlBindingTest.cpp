// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/QtTestSupport.h"

#include "core/MainWindowLayout.h"
#include "platform/ControlModel.h"
#include "platform/widgets/ControlBinding.h"
#include "platform/widgets/FrameControl.h"
#include "platform/widgets/PanelControl.h"
#include "platform/widgets/PictureBoxControl.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace dayscape::test {
namespace {

using qt::ControlBinding;

// One control of each kind that has behaviour of its own, inside a frame where it matters.
constexpr std::array<ControlSpec, 13> TestTable{{
    {.name = "F_test", .kind = ControlKind::Form, .width = 6000, .height = 4500, .caption = "Test"},
    {.name = "PC3D_top",
     .kind = ControlKind::Panel3D,
     .left = 150,
     .top = 3000,
     .width = 900,
     .height = 300,
     .caption = "top"},
    {.name = "GB3D_box",
     .kind = ControlKind::Frame3D,
     .left = 150,
     .top = 150,
     .width = 5700,
     .height = 2700,
     .back = colours::Black},
    {.name = "PC3D_cell",
     .kind = ControlKind::Panel3D,
     .container = "GB3D_box",
     .index = 0,
     .left = 150,
     .top = 150,
     .width = 600,
     .height = 255,
     .caption = "1",
     .bevel = Bevel::Inset},
    {.name = "PC3D_cell",
     .kind = ControlKind::Panel3D,
     .container = "GB3D_box",
     .index = 1,
     .left = 900,
     .top = 150,
     .width = 600,
     .height = 255,
     .caption = "2",
     .bevel = Bevel::Inset},
    {.name = "RB3D_pick",
     .kind = ControlKind::Option3D,
     .container = "GB3D_box",
     .index = 0,
     .left = 150,
     .top = 600,
     .width = 1500,
     .height = 255,
     .caption = "&One",
     .focusOrder = 1},
    {.name = "RB3D_pick",
     .kind = ControlKind::Option3D,
     .container = "GB3D_box",
     .index = 1,
     .left = 150,
     .top = 900,
     .width = 1500,
     .height = 255,
     .caption = "&Two",
     .focusOrder = 2},
    {.name = "Ch3D_flag",
     .kind = ControlKind::Check3D,
     .container = "GB3D_box",
     .left = 150,
     .top = 1200,
     .width = 1500,
     .height = 255,
     .caption = "Flag",
     .focusOrder = 3},
    {.name = "SV_num",
     .kind = ControlKind::HScrollBar,
     .container = "GB3D_box",
     .left = 2000,
     .top = 600,
     .width = 1500,
     .height = 255,
     .minimum = 1,
     .maximum = 12,
     .value = 1,
     .largeChange = 3,
     .focusOrder = 0},
    {.name = "T_note",
     .kind = ControlKind::TextBox,
     .container = "GB3D_box",
     .left = 2000,
     .top = 1200,
     .width = 3000,
     .height = 900,
     .back = colours::LightGrey,
     .text = colours::Blue,
     .focusOrder = 4},
    {.name = "P_text",
     .kind = ControlKind::PictureBox,
     .left = 1500,
     .top = 3000,
     .width = 3000,
     .height = 900,
     .back = colours::LightGrey,
     .font = {"Courier New", 9.75, false}},
    {.name = "PC3D_under",
     .kind = ControlKind::Panel3D,
     .left = 150,
     .top = 3000,
     .width = 900,
     .height = 300,
     .caption = "under"},
    {.name = "I_pic", .kind = ControlKind::Image, .left = 5000, .top = 3000, .width = 600, .height = 600},
}};

// Each test gets a fresh model of TestTable, bound to an empty form, with a sink that records the
// events the binding reports. Tests change one side, model or widget, and read the other.
class ControlBindingTest : public ::testing::Test, public WithQtApp {
protected:
    // Gives null both when the binding has no such widget yet and when the widget is of another
    // type than T. The index stays at -1 for controls that are not part of an array.
    template <typename T = QWidget> T* w(std::string_view name, int index = -1) {
        return dynamic_cast<T*>(binding.widget(name, index));
    }
    // The order of these members matters: the binding is built from the other three, so it comes
    // last, is constructed after them and is destroyed before them. The form is a QWidget and
    // needs an application object, which is why WithQtApp is a base: bases are constructed before
    // members.
    ControlModel model{TestTable};
    RecordingSink sink;
    QWidget form;
    ControlBinding binding{model, sink, form};
};

// Uses the main window's own table instead of TestTable, with a model and a window local to the
// test. First the binding is compared with what the model says is visible, then every control is
// switched on and each widget is compared with its row.
TEST_F(ControlBindingTest, BuildsTheWholeDesignTableWithNamesPlacesAndOrder) {
    ControlModel main(MainWindowLayout());
    QWidget window;
    ControlBinding built(main, sink, window);
    EXPECT_EQ(window.size(), QSize(552, 401));
    EXPECT_EQ(window.windowTitle(), "Dayscape");
    // Only what shows is made at start; the other views, the options and the editor wait.
    for (ControlId id = 1; id < ControlId(main.size()); ++id)
        EXPECT_EQ(built.widget(id) != nullptr, main.isEffectivelyVisible(id)) << main.get(id).name;
    EXPECT_EQ(window.findChild<QPlainTextEdit*>(), nullptr);

    // Showing every control makes the rest, each in its container and place.
    for (ControlId id = 1; id < ControlId(main.size()); ++id)
        main.at(id).setVisible(true);
    for (ControlId id = 1; id < ControlId(main.size()); ++id) {
        const Control& c = main.get(id);
        QWidget* widget = built.widget(id);
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(widget->objectName().toStdString(), c.name);
        EXPECT_EQ(widget->property(ControlBinding::IndexProperty).toInt(), c.index) << c.name;
        EXPECT_EQ(widget->parentWidget(), built.widget(c.container)) << c.name;
        // The model holds 15 units to a pixel, and positions are rounded to the nearest pixel: a
        // left of 2000 would give 133.
        EXPECT_EQ(widget->pos(), QPoint(qRound(c.left / 15.0), qRound(c.top / 15.0))) << c.name;
        // The window is never shown in this test, so isVisible() would be false for every widget.
        // isHidden() tells each widget's own flag.
        EXPECT_EQ(widget->isHidden(), !c.visible) << c.name;
    }
    // Row 4, column 5 of the monthly grid.
    ASSERT_TRUE(main.contains("PC3D_number", 33));
    EXPECT_EQ(built.widget("PC3D_number", 33)->geometry(), QRect(376, 168, 49, 17));
    EXPECT_EQ(window.findChild<QWidget*>("B_quit"), built.widget("B_quit"));
}

// The shortcut is fired through its signal, not by key presses, so the test looks at two things
// apart: which key the caption gives, and where the focus goes.
TEST_F(ControlBindingTest, AFramesAccessLetterLeadsToTheFirstControlInside) {
    ControlModel main(MainWindowLayout());
    QWidget window;
    ControlBinding built(main, sink, window);
    window.show();
    QApplication::setActiveWindow(&window);
    // Shown once so that the widgets inside are made, then hidden again, so that the shortcut can
    // be fired while its target is out of sight.
    main("GB3D_options").setVisible(true);
    main("GB3D_options").setVisible(false);
    auto* change = built.widget("GB3D_change")->findChild<QShortcut*>();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->key(), QKeySequence(Qt::ALT | Qt::Key_C));
    EXPECT_EQ(built.widget("GB3D_mode")->findChild<QShortcut*>(), nullptr) << "\"Mode\" has no letter";

    emit change->activated(); // the panel is hidden again
    EXPECT_NE(window.focusWidget(), built.widget("SV_month"));
    main("GB3D_options").setVisible(true);
    emit change->activated();
    EXPECT_EQ(window.focusWidget(), built.widget("SV_month"));

    // A new caption brings its own letter; "&&" alone is none.
    main("GB3D_change").setCaption("Year && &Month");
    // In a caption "&&" stands for a plain ampersand and a single "&" marks the letter, so "Year
    // && &Month" gives Alt+M. The pointer taken earlier is still used here: a new caption must
    // change the same shortcut object, and a caption without a letter disables it.
    EXPECT_EQ(change->key(), QKeySequence(Qt::ALT | Qt::Key_M));
    main("GB3D_change").setCaption("Year && Month");
    EXPECT_FALSE(change->isEnabled());
}

// Qt draws later children over earlier ones, so a table row listed first has to end up later among
// the form's children. PC3D_top and PC3D_under share one rectangle, which makes the difference
// visible to childAt().
TEST_F(ControlBindingTest, EarlierRowsLieOverLaterOnesAndOnlyListedControlsTakeFocus) {
    const QObjectList& siblings = form.children();
    EXPECT_GT(siblings.indexOf(w("PC3D_top")), siblings.indexOf(w("PC3D_under")));
    EXPECT_EQ(form.childAt(w("PC3D_top")->geometry().center()), w("PC3D_top"));
    EXPECT_EQ(w("PC3D_cell", 0)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(w("GB3D_box")->focusPolicy(), Qt::NoFocus);
    // The focus chain links all widgets of the window, also those Tab never stops at, such as
    // frames and panels. They are skipped here. The chain is a ring, so the loop ends only if at
    // least one widget accepts Tab.
    auto nextTab = [](QWidget* from) {
        QWidget* next = from->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        return next;
    };
    // SV_num comes after the option buttons in the table but has focus order 0, and they have 1
    // and 2. Tab must follow those numbers and not the order of the rows.
    EXPECT_EQ(nextTab(w("SV_num")), w("RB3D_pick", 0));
    EXPECT_EQ(nextTab(w("RB3D_pick", 1)), w("Ch3D_flag"));
    EXPECT_EQ(nextTab(w("Ch3D_flag")), w("T_note"));
}

// Does without the fixture, whose binding is built at once with GB3D_box visible. Here the frame
// must be hidden before the binding exists, so that its widgets are not made at the start.
TEST(ControlBindingLater, AHiddenFramesWidgetsAreMadeWhenFirstShownWithWhatChangedMeanwhile) {
    qtApp();
    ControlModel model{TestTable};
    model("GB3D_box").setVisible(false);
    RecordingSink sink;
    QWidget form;
    ControlBinding binding{model, sink, form};
    EXPECT_EQ(binding.widget("GB3D_box"), nullptr);
    EXPECT_EQ(binding.widget("T_note"), nullptr);
    ASSERT_NE(binding.widget("PC3D_top"), nullptr);

    // None of these controls has a widget yet, so the model alone keeps the changes, the request
    // for focus included. When the frame is shown, the new widgets must take all of it over: a
    // selection from 1 of length 2 in "Lunch" is "un".
    model("T_note").setText("Lunch").setSelection(1, 2);
    model("RB3D_pick", 0).setValue(-1);
    model("RB3D_pick", 1).setValue(-1);
    EXPECT_EQ(model.get("RB3D_pick", 0).value, 0) << "one option on, even without widgets";
    model("PC3D_cell", 1).setVisible(false).setCaption("31");
    model("SV_num").focus();

    // The form is shown and made active before the frame appears, because hasFocus() is true only
    // in an active window.
    form.show();
    QApplication::setActiveWindow(&form);
    model("GB3D_box").setVisible(true);
    auto* note = dynamic_cast<QPlainTextEdit*>(binding.widget("T_note"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->parentWidget(), binding.widget("GB3D_box"));
    EXPECT_EQ(note->toPlainText(), "Lunch");
    EXPECT_EQ(note->textCursor().selectedText(), "un");
    EXPECT_FALSE(dynamic_cast<QRadioButton*>(binding.widget("RB3D_pick", 0))->isChecked());
    EXPECT_TRUE(dynamic_cast<QRadioButton*>(binding.widget("RB3D_pick", 1))->isChecked());
    EXPECT_EQ(binding.widget("PC3D_cell", 1), nullptr) << "hidden inside a shown frame";
    EXPECT_TRUE(binding.widget("SV_num")->hasFocus());
    EXPECT_EQ(binding.widget("SV_num")->nextInFocusChain()->objectName(), "RB3D_pick");
    // Made in order of showing, the frame would be the newest child and cover PC3D_top. It has to
    // be put below the rows that precede it in the table.
    const QObjectList& siblings = form.children();
    EXPECT_GT(siblings.indexOf(binding.widget("PC3D_top")), siblings.indexOf(binding.widget("GB3D_box")))
        << "the frame made later still lies under the rows listed before it";

    // Hidden again, the frame keeps its widgets and what the user typed.
    note->insertPlainText("!");
    // The "!" replaced the selected "un", leaving "L!ch". Hiding and showing the frame must return
    // the same widget, not build a new one.
    model("GB3D_box").setVisible(false);
    model("GB3D_box").setVisible(true);
    EXPECT_EQ(binding.widget("T_note"), note);
    EXPECT_EQ(model.get("T_note").text, "L!ch");
    model("PC3D_cell", 1).setVisible(true);
    ASSERT_NE(binding.widget("PC3D_cell", 1), nullptr);
    EXPECT_EQ(dynamic_cast<qt::PanelControl*>(binding.widget("PC3D_cell", 1))->caption(), "31");
}

// Covers the direction from the program to the screen: each setter of the model shows at once on a
// widget that already exists, and none of them comes back as an event.
TEST_F(ControlBindingTest, ModelChangesReachTheWidgets) {
    auto* cell = w<qt::PanelControl>("PC3D_cell", 1);
    model("PC3D_cell", 1).setCaption("31").setBackColour(0x0000FF).setTextColour(0xFF0000).setBevel(Bevel::Raised);
    EXPECT_EQ(cell->caption(), "31");
    EXPECT_EQ(cell->backColour(), QColor(255, 0, 0)); // the low byte is red
    EXPECT_EQ(cell->textColour(), QColor(0, 0, 255));
    EXPECT_EQ(cell->bevel(), Bevel::Raised);

    model("PC3D_cell", 1).setLeft(1500).setTop(300).setWidth(900);
    // At 15 units to a pixel, 1500, 300 and 900 become 100, 20 and 60. The height was not touched
    // and stays at 255 / 15 = 17.
    EXPECT_EQ(cell->geometry(), QRect(100, 20, 60, 17));

    model("PC3D_cell", 1).setVisible(false);
    EXPECT_TRUE(cell->isHidden());
    model("F_test").setCaption("Dayscape [1995]");
    EXPECT_EQ(form.windowTitle(), "Dayscape [1995]");

    // A disabled frame disables what it holds; the children keep their own flag.
    model("GB3D_box").setEnabled(false);
    EXPECT_FALSE(w("RB3D_pick", 0)->isEnabled());
    EXPECT_FALSE(w("T_note")->isEnabled());
    EXPECT_TRUE(w("PC3D_top")->isEnabled());
    model("GB3D_box").setEnabled(true);
    EXPECT_TRUE(w("RB3D_pick", 0)->isEnabled());
    model("PC3D_top").setEnabled(false);
    EXPECT_FALSE(w("PC3D_top")->isEnabled());
    EXPECT_TRUE(sink.events.empty()) << "the program's own changes report nothing";
}

// A control of an array is reported with its index in brackets, one outside an array by its name
// alone.
TEST_F(ControlBindingTest, ClicksReachTheSinkWithTheArrayIndex) {
    leftClick(w("PC3D_cell", 1));
    leftClick(w("PC3D_top"));
    leftClick(w("I_pic"));
    leftClick(w("P_text"));
    EXPECT_EQ(sink.log(),
              (std::vector<std::string>{"PC3D_cell(1) Click", "PC3D_top Click", "I_pic Click", "P_text Click"}));
}

TEST_F(ControlBindingTest, ThumbDragWritesEveryMoveBeforeTheRelease) {
    auto* bar = w<QScrollBar>("SV_num");
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 12);
    EXPECT_EQ(bar->pageStep(), 3);
    std::vector<int> seen;
    // The handler reads the model while the event is being delivered. It sees 5 and then 7 only if
    // the binding stores the new value before it calls the sink.
    sink.onEvent = [&](const ControlEvent&) { seen.push_back(model.get("SV_num").value); };
    bar->setSliderDown(true);
    bar->setSliderPosition(5);
    bar->setSliderPosition(7);
    EXPECT_EQ(sink.log(), (std::vector<std::string>{"SV_num Scroll", "SV_num Scroll"}));
    EXPECT_EQ(seen, (std::vector<int>{5, 7}));
    bar->setSliderDown(false);
    // A page step adds the largeChange of 3 to the 7 left by the drag, which gives 10. Moves with
    // the thumb held down are reported as Scroll, this one as Change.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(sink.log().back(), "SV_num Change");
    EXPECT_EQ(model.get("SV_num").value, 10);

    // The program's own value moves the thumb without an event back.
    sink.events.clear();
    model("SV_num").setValue(2);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_TRUE(sink.events.empty());
}

// The model writes "on" as -1 and "off" as 0. Switching one option on must clear the other in the
// model too, whether the program or the user did it.
TEST_F(ControlBindingTest, OptionButtonsKeepOneOnInTheModel) {
    auto* one = w<QRadioButton>("RB3D_pick", 0);
    auto* two = w<QRadioButton>("RB3D_pick", 1);
    EXPECT_EQ(one->text(), "&One");
    model("RB3D_pick", 0).setValue(-1);
    EXPECT_TRUE(one->isChecked());
    model("RB3D_pick", 1).setValue(-1);
    EXPECT_TRUE(two->isChecked());
    EXPECT_FALSE(one->isChecked());
    EXPECT_EQ(model.get("RB3D_pick", 0).value, 0);

    one->click(); // as the user does
    EXPECT_EQ(model.get("RB3D_pick", 0).value, -1);
    EXPECT_EQ(model.get("RB3D_pick", 1).value, 0);
    // Leaves the group with no option on. Qt's radio buttons are auto-exclusive by default, and
    // the checked one of such a group ignores a plain setChecked(false), so the binding needs more
    // than that call here.
    model("RB3D_pick", 0).setValue(0);
    EXPECT_FALSE(one->isChecked());

    auto* flag = w<QCheckBox>("Ch3D_flag");
    flag->click();
    EXPECT_EQ(model.get("Ch3D_flag").value, -1);
    model("Ch3D_flag").setValue(0);
    EXPECT_FALSE(flag->isChecked());
}

TEST_F(ControlBindingTest, TextBoxEditsAndSelectionsCountCharacters) {
    auto* edit = w<QPlainTextEdit>("T_note");
    // The text colour of the row in TestTable has to reach the palette of the editor.
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0, 0, 255));
    // "é" is two bytes and "😀" two UTF-16 units: the model counts each as one character.
    model("T_note").setText("d\xC3\xA9j\xF0\x9F\x98\x80 vu").setSelection(1, 3);
    EXPECT_EQ(edit->toPlainText(), QString::fromUtf8("d\xC3\xA9j\xF0\x9F\x98\x80 vu"));
    // The selection from 1 of length 3 is "éj😀". In Qt's UTF-16 positions that is 1 to 5, because
    // the emoji takes two units, so both ends have to be converted.
    EXPECT_EQ(edit->textCursor().selectedText(), QString::fromUtf8("\xC3\xA9j\xF0\x9F\x98\x80"));
    EXPECT_TRUE(sink.events.empty());

    edit->insertPlainText("X"); // typing replaces the selection
    EXPECT_EQ(model.get("T_note").text, "dX vu");
    EXPECT_EQ(model.get("T_note").selStart, 2);
    EXPECT_EQ(model.get("T_note").selLength, 0);
    // back() on an empty log would be undefined, so the test stops here if typing reported
    // nothing.
    ASSERT_FALSE(sink.events.empty());
    EXPECT_EQ(sink.log().back(), "T_note Change");

    // Selecting without typing must update the model as well: from 0 to 2 gives start 0 and length
    // 2.
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    EXPECT_EQ(model.get("T_note").selStart, 0);
    EXPECT_EQ(model.get("T_note").selLength, 2);
}

// Counts updates to see how often the box takes on a new drawing, and counts coloured pixels to
// see what it really paints.
TEST_F(ControlBindingTest, PictureBoxPaintsItsTextsAndSkipsIdenticalRedraws) {
    auto* box = w<qt::PictureBoxControl>("P_text");
    auto draw = [&] {
        model("P_text").drawText(
            {.x = 150, .y = 150, .points = 10, .bold = true, .colour = colours::Red, .text = "1995"});
        model("P_text").drawText(
            {.x = 1500, .y = 450, .points = 7, .bold = false, .colour = colours::Blue, .text = "31"});
    };
    draw();
    // The update is deferred to the event loop, so the posted events are delivered before the
    // count is read.
    QApplication::sendPostedEvents();
    EXPECT_EQ(box->drawingUpdates(), 1) << "a burst of texts costs one update";
    // Every call grabs the box afresh and so paints it again. Any colour other than red is counted
    // as blue, and a grey pixel, with equal channels, counts for neither. QRect's bottom() and
    // right() lie inside the rectangle, hence the <= in the loops.
    auto countColour = [&](const QColor& colour, const QRect& area) {
        const QImage image = box->grab().toImage();
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                // Small texts are smoothed: count the pixels clearly of the text's hue.
                const QColor seen(image.pixel(x, y));
                const int strongest = std::max({seen.red(), seen.green(), seen.blue()});
                const bool dominant = colour == Qt::red ? seen.red() == strongest && seen.red() - seen.blue() > 100
                                                        : seen.blue() == strongest && seen.blue() - seen.red() > 100;
                count += dominant;
            }
        return count;
    };
    // These areas follow from the drawing positions divided by 15: 150, 150 becomes 10, 10 and
    // 1500, 450 becomes 100, 30.
    const QRect title(10, 10, 45, 16);
    const QRect day(100, 30, 20, 12);
    EXPECT_GT(countColour(Qt::red, title), 10);
    EXPECT_GT(countColour(Qt::blue, day), 5);
    EXPECT_EQ(countColour(Qt::blue, title), 0);

    // Drawing the same again, as every repaint does in the yearly view, changes nothing.
    draw();
    QApplication::sendPostedEvents();
    EXPECT_EQ(box->drawingUpdates(), 1);
    // Two entries, not four: drawing the same texts a second time without clearing does not make
    // the list grow.
    EXPECT_EQ(box->shownDrawing().size(), 2u);
    // An expose paints the same list again.
    EXPECT_GT(countColour(Qt::red, title), 10);

    // Clearing is a real change, so it costs a second update, and the red pixels must be gone from
    // the next grab.
    model("P_text").clearDrawing();
    QApplication::sendPostedEvents();
    EXPECT_EQ(box->drawingUpdates(), 2);
    EXPECT_EQ(countColour(Qt::red, title), 0);
}

} // namespace
} // namespace dayscape::test
