// SPDX-License-Identifier: GPL-3.0-or-later
// The main window in real widgets as a keyboard user and a screen reader meet it: real key and wheel
// events, Qt's accessibility interfaces, tooltips, the look under a dark desktop palette.

#include "RealWindowRig.h"
#include "support/QtTestSupport.h"
#include "ui/Handlers.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace dayscape;
using namespace dayscape::test;

namespace {

struct Readers : ::testing::Test, WithQtApp, RealWindowRig {
    void start(const char* mode) {
        clock.date = {2026, 12, 24};
        profile.writePrivate("Rendez Vous", "20261222", "3/Dentist 10:00", "Orbe.INI");
        open(mode);
        host.window().activateWindow();
        QApplication::setActiveWindow(&host.window());
        QApplication::processEvents();
    }
    QWidget* cell(int day) { return widget("PC3D_number", window.state.FirstDayCol + day - 1); }
    // A key pressed on whatever has the focus, as the keyboard delivers it.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &up);
        QApplication::processEvents();
    }
    void turnWheel(QWidget* over, int eighths) {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent event(at, over->mapToGlobal(at), {}, QPoint(0, eighths), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
        QApplication::processEvents();
    }
    static QAccessibleInterface* reader(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }
};

} // namespace

TEST_F(Readers, EveryControlHasANameAndARoleAScreenReaderCanUse) {
    start("MONTHLY");
    struct Case {
        const char* name;
        int index;
        QAccessible::Role role;
        const char* said;
    } cases[] = {
        {"B_opt", -1, QAccessible::Button, "Options"},
        {"B_about", -1, QAccessible::Button, "About Dayscape"},
        {"B_quit", -1, QAccessible::Button, "Quit"},
        {"I_next", -1, QAccessible::Button, "Next month"},
        {"PC3D_month", -1, QAccessible::Heading, "December 2026"},
        {"PC3D_day", 3, QAccessible::StaticText, "Tue"},
        {"GB3D_cal", -1, QAccessible::Grouping, "Monthly view"},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* face = reader(widget(c.name, c.index));
        ASSERT_NE(face, nullptr) << c.name;
        EXPECT_EQ(face->role(), c.role) << c.name;
        if (*c.said) {
            EXPECT_EQ(face->text(QAccessible::Name), QString::fromUtf8(c.said)) << c.name;
        }
    }
    // A reader walks a frame in table order: the month first, then the days from the first on.
    QAccessibleInterface* grid = reader(widget("GB3D_cal"));
    QAccessibleInterface* first = reader(cell(1));
    EXPECT_LT(grid->indexOfChild(reader(widget("PC3D_month"))), grid->indexOfChild(first));
    EXPECT_LT(grid->indexOfChild(first), grid->indexOfChild(reader(cell(2))));
    EXPECT_EQ(grid->child(grid->indexOfChild(first)), first);

    // The export's work surfaces outside the window are nothing to read.
    EXPECT_TRUE(reader(widget("I_tv"))->state().invisible);
    EXPECT_FALSE(reader(widget("I_cal"))->state().invisible);

    QAccessibleInterface* dentist = reader(cell(22));
    EXPECT_EQ(dentist->role(), QAccessible::Cell);
    EXPECT_EQ(dentist->text(QAccessible::Name), QStringLiteral("Tuesday 22 December 2026, Dentist 10:00"));
    EXPECT_TRUE(dentist->state().focusable);

    // The bars say their value, in words and as a number; the note field says whose note it is.
    leftClick(widget("B_opt"));
    EXPECT_EQ(reader(widget("SV_month"))->role(), QAccessible::ScrollBar);
    QAccessibleInterface* year = reader(widget("SV_year"));
    EXPECT_EQ(year->text(QAccessible::Name), QStringLiteral("Year: 2026"));
    ASSERT_NE(year->valueInterface(), nullptr);
    EXPECT_EQ(year->valueInterface()->currentValue().toInt(), 2026);
    EXPECT_EQ(reader(widget("SV_month"))->text(QAccessible::Name), QStringLiteral("Month: December"));
    leftClick(widget("B_esc_options"));
    leftClick(cell(22));
    // The editor's controls, made when it first opens, are named and have their roles too.
    EXPECT_EQ(reader(widget("T_rv"))->role(), QAccessible::EditableText);
    EXPECT_EQ(reader(widget("T_rv"))->text(QAccessible::Name), QStringLiteral("Note for Tuesday 22 December 2026"));
    EXPECT_EQ(reader(widget("PC3D_color", 3))->role(), QAccessible::RadioButton);
    EXPECT_EQ(reader(widget("PC3D_color", 3))->text(QAccessible::Name), QStringLiteral("Cyan"));
    EXPECT_EQ(widget("PC3D_color", 3)->toolTip(), QStringLiteral("Cyan (Alt+4)"));
    EXPECT_TRUE(reader(widget("PC3D_color", 3))->state().checked);
    EXPECT_FALSE(reader(widget("PC3D_color", 0))->state().checked);
    // Pressing a swatch through the reader picks it, as a click does.
    reader(widget("PC3D_color", 1))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(window.state.RvColorIndex, 1);
}

TEST_F(Readers, RealKeysMoveTheGridAndTabReachesTheButtons) {
    start("MONTHLY");
    EXPECT_EQ(QApplication::focusWidget(), cell(24));
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    // 2 January 2027: the grid shows January and the day holds the keyboard.
    EXPECT_EQ(window.state.ShownMonth, 1);
    EXPECT_EQ(QApplication::focusWidget(), cell(2));
    // Tab leaves the grid in one step, Shift+Tab comes back to the same day.
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("B_opt"));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), cell(2));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), widget("B_quit"));
    press(Qt::Key_Tab);
    press(Qt::Key_PageUp);
    EXPECT_EQ(window.state.ShownMonth, 12);
    EXPECT_EQ(QApplication::focusWidget(), cell(2));
    press(Qt::Key_Return);
    EXPECT_TRUE(window.model.get("GB3D_rv").visible);
    EXPECT_EQ(QApplication::focusWidget(), widget("T_rv"));
}

TEST_F(Readers, ARedrawForNotesSavedElsewhereLeavesTheKeyboardOnItsDay) {
    start("MONTHLY");
    press(Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), cell(25));
    // The redraw hides the day cells for a moment, which moves the toolkit's focus on.
    NotesFile_Change(window);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), cell(25));
}

TEST_F(Readers, TheWheelOverTheGridStepsTheMonthAndTheYearBarGoesRightToLater) {
    start("MONTHLY");
    // (A wheel over a day cell reaches the frame the way the window system sends it; a sent event
    // stays with its receiver, so the frame gets it here.)
    QWidget* grid = widget("GB3D_cal");
    turnWheel(grid, -120);
    EXPECT_EQ(window.state.ShownMonth, 1);
    // Half notches add up, as a touchpad sends them.
    turnWheel(grid, 60);
    EXPECT_EQ(window.state.ShownMonth, 1);
    turnWheel(grid, 60);
    EXPECT_EQ(window.state.ShownMonth, 12);

    leftClick(widget("B_opt"));
    QApplication::processEvents();
    widget("SV_year")->setFocus();
    press(Qt::Key_Right);
    press(Qt::Key_PageDown);
    EXPECT_EQ(static_cast<QScrollBar*>(widget("SV_year"))->value(), 2127);
    EXPECT_EQ(window.model.get("T_year").caption, "2127");
}

TEST_F(Readers, LongWeekNotesShowWholeAsTooltipWithoutMarkup) {
    const std::string longNote = "<i>Call</i> " + std::string(120, 'x') + " END";
    profile.writePrivate("Rendez Vous", "20261223", "2/" + longNote, "Orbe.INI");
    start("WEEKLY");
    QWidget* row = widget("PC3D_hRV", 2);
    // The tooltip shows the characters as typed, not as markup.
    EXPECT_TRUE(row->toolTip().contains(QStringLiteral("&lt;i&gt;Call&lt;/i&gt;"))) << row->toolTip().toStdString();
    EXPECT_TRUE(row->toolTip().contains(QStringLiteral("END")));
}

TEST_F(Readers, ADarkDesktopPaletteLeavesTheDesignedColours) {
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        dark.setColor(role, QColor(40, 40, 40));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    start("MONTHLY");
    leftClick(widget("B_opt"));
    QApplication::processEvents();
    for (const char* name : {"Ch3D_WallPaper", "RB3D_mode"}) {
        QWidget* w = widget(name, std::string_view(name) == "RB3D_mode" ? 1 : -1);
        EXPECT_EQ(w->palette().color(QPalette::Window), QColor(192, 192, 192)) << name;
        EXPECT_EQ(w->palette().color(QPalette::WindowText), QColor(0, 0, 0)) << name;
        // The box and the circle that the style draws take the designed white, not the dark grey.
        EXPECT_EQ(w->palette().color(QPalette::Base), QColor(255, 255, 255)) << name;
    }
    leftClick(widget("B_esc_options"));
    leftClick(cell(22));
    EXPECT_EQ(widget("T_rv")->palette().color(QPalette::Base), QColor(192, 192, 192));
    QApplication::setPalette(before);
}

TEST_F(Readers, TheWindowsPictureCarriesNoKeyboardMark) {
    start("MONTHLY");
    ASSERT_TRUE(cell(24)->hasFocus());
    const QImage withFocus = cell(24)->grab().toImage();
    const QImage picture = host.renderClientArea();
    const QRect at(cell(24)->mapTo(&host.window(), QPoint(0, 0)), cell(24)->size());
    EXPECT_TRUE(cell(24)->hasFocus()) << "the keyboard stays where it was";
    cell(24)->clearFocus();
    const QImage withoutFocus = cell(24)->grab().toImage();
    EXPECT_NE(withFocus, withoutFocus) << "the focused day is marked on the screen";
    EXPECT_EQ(picture.copy(at).convertToFormat(QImage::Format_RGB32),
              withoutFocus.convertToFormat(QImage::Format_RGB32));
}

// The yearly grid's texts run to one pixel of its edges: the keyboard's frame is drawn where it
// covers none of them, and still shows.
TEST_F(Readers, TheYearlyGridsKeyboardFrameCoversNoneOfItsTexts) {
    start("YEARLY");
    QWidget* grid = widget("P_year");
    ASSERT_TRUE(grid->hasFocus());
    const QImage withFocus = grid->grab().toImage().convertToFormat(QImage::Format_RGB32);
    grid->clearFocus();
    const QImage withoutFocus = grid->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(withFocus.size(), withoutFocus.size());
    const QRgb back = qRgb(192, 192, 192);
    int marked = 0;
    for (int y = 0; y < withoutFocus.height(); ++y) {
        for (int x = 0; x < withoutFocus.width(); ++x) {
            const QRgb before = withoutFocus.pixel(x, y);
            const QRgb after = withFocus.pixel(x, y);
            if (before != back)
                EXPECT_EQ(after, before) << "the frame covers a text at " << x << "," << y;
            else if (after != before)
                ++marked;
        }
    }
    EXPECT_GT(marked, 2 * (withoutFocus.width() + withoutFocus.height()) - 8) << "the frame goes all round";
}
