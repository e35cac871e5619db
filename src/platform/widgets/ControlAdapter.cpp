// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/ControlAdapter.h"

#include "platform/widgets/CommandControl.h"
#include "platform/widgets/ControlBinding.h"
#include "platform/widgets/FrameControl.h"
#include "platform/widgets/ImageControl.h"
#include "platform/widgets/PanelControl.h"
#include "platform/widgets/PictureBoxControl.h"
#include "platform/widgets/QtConvert.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOption>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace dayscape::qt {

namespace {

// Values of option buttons and check boxes: -1 for on, 0 for off, as the flags of the program.
constexpr int On = -1;
// Readers of a value compare it with Off, so a record holding 1 counts as on just as -1 does.
constexpr int Off = 0;

constexpr Colour ButtonFace = colours::LightGrey;
constexpr Colour WindowWhite = 0xFFFFFF;

// Sets the role in all colour groups at once and leaves early when the colour is already there,
// since setPalette makes Qt send change events to the widget. Two groups are enough to compare,
// because this function writes them all together.
void setPaletteColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget.palette();
    if (palette.color(QPalette::Active, role) == colour && palette.color(QPalette::Disabled, role) == colour)
        return;
    palette.setColor(QPalette::All, role, colour);
    widget.setPalette(palette);
}

Qt::Alignment toQt(Align align) {
    switch (align) {
    case Align::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Centre: break;
    }
    return Qt::AlignHCenter | Qt::AlignVCenter;
}

// Adapters that ask this set their colours afresh from the record for either property, so it does
// not matter which of the two arrives first.
bool isColour(Property property) { return property == Property::BackColour || property == Property::TextColour; }

QColor backOf(const Control& control, Colour systemDefault = ButtonFace) {
    return toQColor(control.back, systemDefault);
}

QColor textOf(const Control& control, Colour systemDefault = colours::Black) {
    return toQColor(control.textColour, systemDefault);
}

// The widget is made and kept by its own type.
template <typename W> class AdapterOf : public ControlAdapter {
protected:
    QWidget* widget() const override { return m_widget; }
    // Null until create() has run. ControlAdapter::apply() dereferences widget() at once, so
    // create() has to come before the first apply().
    W* m_widget = nullptr;
};

// A click on the widget is the control's click.
template <typename W> void reportClicks(ControlBinding& binding, ControlId id, W* widget) {
    // The binding is the connection's context object: Qt drops the connection when either the
    // widget or the binding goes, so the captured reference is not used after its end. W is the
    // class that declares clicked, which may be a base of the widget's own type.
    QObject::connect(widget, &W::clicked, &binding, [&binding, id] { binding.report(id, EventKind::Click); });
}

// Wraps a window that already exists: create() makes nothing and ignores its parent argument. Only
// a reference is held, so the form must outlive the adapter.
class FormAdapter final : public ControlAdapter {
public:
    explicit FormAdapter(QWidget& form) : m_form(form) {}
    QWidget* create(ControlBinding&, ControlId, QWidget*) override { return &m_form; }

protected:
    QWidget* widget() const override { return &m_form; }
    // The form's size is its client area, fixed; it is shown and hidden by the window around it.
    bool applyPlacement(QWidget&, ControlId, const Control& control, Property property, ControlId) override {
        if (property == Property::Geometry) {
            const QSize size(toPixels(control.width), toPixels(control.height));
            // setFixedSize sets the minimum and the maximum, so both must match before the call
            // can be left out.
            if (m_form.minimumSize() != size || m_form.maximumSize() != size)
                m_form.setFixedSize(size);
        }
        // Visible, Enabled and Focus are claimed without being acted on. Returning false for them
        // would pass them to applyOwn as if they were the form's own.
        return property == Property::Geometry || property == Property::Visible || property == Property::Enabled ||
               property == Property::Focus;
    }
    void applyOwn(ControlBinding&, ControlId, const Control& control, Property property) override {
        if (property == Property::Caption) {
            const QString title = toQString(control.caption);
            if (m_form.windowTitle() != title)
                m_form.setWindowTitle(title);
        } else if (property == Property::BackColour) {
            setPaletteColour(m_form, QPalette::Window, backOf(control));
        } else if (property == Property::TextColour) {
            setPaletteColour(m_form, QPalette::WindowText, textOf(control));
        }
    }

private:
    QWidget& m_form;
};

class PanelAdapter final : public AdapterOf<PanelControl> {
public:
    QWidget* create(ControlBinding& binding, ControlId id, QWidget* parent) override {
        m_widget = new PanelControl(parent);
        reportClicks<ClickableWidget>(binding, id, m_widget);
        return m_widget;
    }

protected:
    void applyOwn(ControlBinding&, ControlId, const Control& control, Property property) override {
        if (property == Property::Caption) {
            // The alignment has no case of its own here: it is read again from the record whenever
            // Caption is applied.
            m_widget->setCaption(toQString(control.caption), control.accessLetters);
            m_widget->setAlignment(control.align);
        } else if (isColour(property)) {
            m_widget->setColours(backOf(control), textOf(control));
        } else if (property == Property::Bevel) {
            m_widget->setBevel(control.bevel);
        }
    }
};

class FrameAdapter final : public AdapterOf<FrameControl> {
public:
    QWidget* create(ControlBinding&, ControlId, QWidget* parent) override {
        return m_widget = new FrameControl(parent);
    }

protected:
    void applyOwn(ControlBinding&, ControlId, const Control& control, Property property) override {
        if (property == Property::Caption) {
            m_widget->setCaption(toQString(control.caption));
        } else if (isColour(property)) {
            // Frames of a dark background show their caption light unless the design names a colour.
            const QColor back = backOf(control);
            // lightness() runs from 0 to 255 and is the mean of the strongest and weakest channel.
            // A navy of 0, 0, 128 gives 64, so the default text is white; a grey of 192 gives 192,
            // and the default is black.
            m_widget->setColours(back, textOf(control, back.lightness() < 96 ? WindowWhite : colours::Black));
        }
    }
};

// Option buttons and check boxes: a caption, colours, and a value the user switches.
template <typename W> class ToggleAdapter : public AdapterOf<W> {
public:
    QWidget* create(ControlBinding& binding, ControlId id, QWidget* parent) override {
        W* button = new W(parent);
        // The base class depends on W, so its member is found only through this->.
        this->m_widget = button;
        // Without this a child widget leaves its background to the parent, and the Window colour
        // set in applyOwn would not show.
        button->setAutoFillBackground(true);
        // toggled fires for setChecked as well as for the user. The applying() test keeps a value
        // that came from the record from being written back to it.
        QObject::connect(button, &QAbstractButton::toggled, &binding, [&binding, id](bool checked) {
            if (!binding.applying())
                binding.writeBack(id, [&] { binding.model().at(id).setValue(checked ? On : Off); });
        });
        // Qt emits toggled before clicked, so the new value is in the record by the time the click
        // is reported. setChecked emits no clicked, so a change made by the program reports no
        // click.
        reportClicks<QAbstractButton>(binding, id, button);
        return button;
    }

protected:
    void applyOwn(ControlBinding& binding, ControlId id, const Control& control, Property property) override {
        W& button = *this->m_widget;
        if (property == Property::Caption) {
            const QString caption = toQString(control.caption);
            if (button.text() != caption)
                button.setText(caption);
        } else if (isColour(property)) {
            setPaletteColour(button, QPalette::Window, backOf(control));
            setPaletteColour(button, QPalette::WindowText, textOf(control));
        } else if (property == Property::Value) {
            applyValue(binding, id, control);
        }
    }
    // Left to the subclasses because a radio button cannot be switched off as plainly as a check
    // box. Called for Property::Value alone.
    virtual void applyValue(ControlBinding& binding, ControlId id, const Control& control) = 0;
};

class CheckAdapter final : public ToggleAdapter<QCheckBox> {
protected:
    void applyValue(ControlBinding&, ControlId, const Control& control) override {
        // Both sides are compared as booleans, so a record going from -1 to 1 leaves the box
        // untouched.
        if (m_widget->isChecked() != (control.value != Off))
            m_widget->setChecked(control.value != Off);
    }
};

class OptionAdapter final : public ToggleAdapter<QRadioButton> {
protected:
    void applyValue(ControlBinding& binding, ControlId id, const Control& control) override {
        const bool on = control.value != Off;
        if (m_widget->isChecked() != on) {
            // Meant to cover the setChecked below, whose toggled signal would otherwise reach the
            // write-back in ToggleAdapter::create.
            ControlBinding::Applying guard(binding);
            // Auto-exclusive buttons refuse to be switched off directly.
            m_widget->setAutoExclusive(false);
            // While auto-exclusive is off, switching this button on does not make Qt switch its
            // neighbours off. That is left to TurnOffOtherOptions, which works on the records.
            m_widget->setChecked(on);
            m_widget->setAutoExclusive(true);
        }
        // Outside the comparison on purpose: a button that already shows as on, as after a user's
        // click, still has the other records cleared. The calls this sets off for the others
        // arrive with on false, so they go no further.
        if (on)
            TurnOffOtherOptions(binding.model(), id);
    }
};

class CommandAdapter final : public AdapterOf<CommandControl> {
public:
    QWidget* create(ControlBinding& binding, ControlId id, QWidget* parent) override {
        m_widget = new CommandControl(binding.pictures(), parent);
        reportClicks<QAbstractButton>(binding, id, m_widget);
        return m_widget;
    }

protected:
    // Only the picture is taken from the record; a caption or colour set on such a control changes
    // nothing on screen.
    void applyOwn(ControlBinding&, ControlId, const Control& control, Property property) override {
        if (property == Property::Picture)
            m_widget->setPicture(control.picture);
    }
};

class ButtonAdapter final : public AdapterOf<QPushButton> {
public:
    QWidget* create(ControlBinding& binding, ControlId id, QWidget* parent) override {
        m_widget = new QPushButton(parent);
        // Enter presses only the button a dialog names as its default, not whichever has the focus.
        m_widget->setAutoDefault(false);
        reportClicks<QAbstractButton>(binding, id, m_widget);
        return m_widget;
    }

protected:
    void applyOwn(ControlBinding&, ControlId, const Control& control, Property property) override {
        if (property != Property::Caption)
            return;
        const QString caption = toQString(control.caption);
        if (m_widget->text() != caption)
            m_widget->setText(caption);
    }
};

class LabelAdapter final : public AdapterOf<QLabel> {
public:
    QWidget* create(ControlBinding&, ControlId, QWidget* parent) override {
        m_widget = new QLabel(parent);
        // By default a QLabel guesses whether its text is markup, and a caption such as <b>x</b>
        // would lose its tags.
        m_widget->setTextFormat(Qt::PlainText);
        m_widget->setAutoFillBackground(true);
        return m_widget;
    }

protected:
    void applyOwn(ControlBinding&, ControlId, const Control& control, Property property) override {
        if (property == Property::Caption) {
            // The marks are stripped whatever the record's accessLetters says, unlike in the
            // panel, which is handed that flag. The comparison below must use the stripped text,
            // or a caption with marks would be set again each time.
            const QString shown = withoutAccessMarks(toQString(control.caption));
            if (m_widget->text() != shown)
                m_widget->setText(shown);
            if (m_widget->alignment() != toQt(control.align))
                m_widget->setAlignment(toQt(control.align));
        } else if (isColour(property)) {
            setPaletteColour(*m_widget, QPalette::Window, backOf(control));
            setPaletteColour(*m_widget, QPalette::WindowText, textOf(control));
        }
    }
};

class ImageAdapter final : public AdapterOf<ImageControl> {
public:
    QWidget* create(ControlBinding& binding, ControlId id, QWidget* parent) override {
        m_widget = new ImageControl(binding.pictures(), parent);
        reportClicks<ClickableWidget>(binding, id, m_widget);
        return m_widget;
    }

protected:
    void applyOwn(ControlBinding&, ControlId, const Control& control, Property property) override {
        // The stretch flag travels with the picture: a change to it is taken up the next time
        // Picture is applied.
        if (property == Property::Picture)
            m_widget->setPicture(control.picture, control.stretch);
    }
};

class PictureBoxAdapter final : public AdapterOf<PictureBoxControl> {
public:
    QWidget* create(ControlBinding& binding, ControlId id, QWidget* parent) override {
        // The box reads its texts from the record when it paints; the binding deletes it before the
        // model can go.
        ControlModel& model = binding.model();
        // The callback returns a reference into the record, not a copy, so the box sees the
        // current texts and the adapter need only tell it when they change.
        m_widget = new PictureBoxControl(
            binding.pictures(), [&model, id]() -> const std::vector<TextItem>& { return model.get(id).drawing; },
            parent);
        // Font and border are taken here, once; applyOwn has no case for them.
        const Control& control = model.get(id);
        m_widget->setFontSpec(control.font);
        m_widget->setBorder(control.border);
        reportClicks<ClickableWidget>(binding, id, m_widget);
        return m_widget;
    }

protected:
    void applyOwn(ControlBinding&, ControlId, const Control& control, Property property) override {
        if (isColour(property))
            m_widget->setBackColour(backOf(control));
        else if (property == Property::Picture)
            m_widget->setPicture(control.picture);
        else if (property == Property::Drawing)
            m_widget->drawingChanged();
    }
};

class TextBoxAdapter final : public AdapterOf<QPlainTextEdit> {
public:
    QWidget* create(ControlBinding& binding, ControlId id, QWidget* parent) override {
        m_widget = new QPlainTextEdit(parent);
        m_widget->setFrameShape(QFrame::NoFrame);
        // Tab moves on to the next control instead of typing a tab character.
        m_widget->setTabChangesFocus(true);
        // Lines wrap at the widget's width, which is why the horizontal scroll bar can be switched
        // off below.
        m_widget->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        m_widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_widget->document()->setDocumentMargin(1);
        connectEvents(binding, id);
        return m_widget;
    }

protected:
    void applyOwn(ControlBinding&, ControlId, const Control& control, Property property) override {
        if (isColour(property)) {
            setPaletteColour(*m_widget, QPalette::Base, backOf(control, WindowWhite));
            setPaletteColour(*m_widget, QPalette::Text, textOf(control));
        } else if (property == Property::Text) {
            // setPlainText throws away the undo history and puts the cursor at the start. It is
            // therefore skipped when the box already holds the text, as it does after the user's
            // own typing.
            const QString text = toQString(control.text);
            if (m_widget->toPlainText() != text)
                m_widget->setPlainText(text);
            // Must follow the text: the positions are measured in the new text, and setPlainText
            // has just lost the old selection.
            applySelection(control);
        } else if (property == Property::Selection) {
            applySelection(control);
        }
    }

private:
    void connectEvents(ControlBinding& binding, ControlId id) {
        QPlainTextEdit* edit = m_widget;
        // A QTextCursor counts UTF-16 units, the record counts code points. Take "a", a character
        // of two units, and "b", with the "b" selected: the cursor says 3 to 4, which becomes 2 to
        // 3, and the record gets start 2 and length 1.
        auto writeSelection = [&binding, id, edit] {
            const QTextCursor cursor = edit->textCursor();
            const QString text = edit->toPlainText();
            const int start = codePointsBefore(text, cursor.selectionStart());
            const int end = codePointsBefore(text, cursor.selectionEnd());
            const Control& c = binding.model().get(id);
            // Compared first because one movement can raise both signals connected below; the
            // second then finds nothing to write.
            if (c.selStart != start || c.selLength != end - start)
                binding.model().at(id).setSelection(start, end - start);
        };
        QObject::connect(edit, &QPlainTextEdit::textChanged, &binding, [&binding, id, edit, writeSelection] {
            if (binding.applying())
                return;
            // Text first, then the selection, whose positions refer to that text. The report comes
            // after both, so whoever hears the Change finds the record up to date.
            binding.writeBack(id, [&] {
                binding.model().at(id).setText(edit->toPlainText().toStdString());
                writeSelection();
            });
            binding.report(id, EventKind::Change);
        });
        // Moving the cursor or the selection updates the record but reports no event.
        auto selectionMoved = [&binding, id, writeSelection] {
            if (!binding.applying())
                binding.writeBack(id, writeSelection);
        };
        QObject::connect(edit, &QPlainTextEdit::cursorPositionChanged, &binding, selectionMoved);
        QObject::connect(edit, &QPlainTextEdit::selectionChanged, &binding, selectionMoved);
    }

    void applySelection(const Control& control) {
        const QString text = m_widget->toPlainText();
        // The way back from code points to UTF-16 units. Negative numbers count as 0: a start of
        // -1 with length 2 selects from 0 to 2, not from 0 to 1.
        const int start = utf16Position(text, std::max(0, control.selStart));
        const int end = utf16Position(text, std::max(0, control.selStart) + std::max(0, control.selLength));
        QTextCursor cursor = m_widget->textCursor();
        // The position is compared too, because a selection made backwards has the same two ends
        // but its cursor at the start; it is set again with the cursor at the end.
        if (cursor.selectionStart() != start || cursor.selectionEnd() != end || cursor.position() != end) {
            // The first call drops the old selection and places the anchor, the second stretches
            // it to end. Swapped, they would select nothing or the wrong stretch.
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            // textCursor() returned a copy, so nothing changes on screen until it is handed back.
            m_widget->setTextCursor(cursor);
        }
    }
};

// A click in a scroll bar's track moves it by its large change, whatever the desktop's style or
// settings would do (some jump to the pointer instead): the year bar steps a century per click.
class PagingTrackStyle final : public QProxyStyle {
public:
    // Built from the style's name, not from the style object: a QProxyStyle takes ownership of a
    // style it is given, and the application's own must stay with the application.
    PagingTrackStyle() : QProxyStyle(QApplication::style()->name()) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ScrollBar_LeftClickAbsolutePosition)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
    // Most styles draw no focus on a scroll bar; the keyboard user needs to see which bar the arrow
    // keys move.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        // The style draws first, so that the dotted frame lies on top of it.
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_ScrollBar && (option->state & State_HasFocus)) {
            painter->save();
            painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            // With a one-pixel pen drawRect reaches one pixel beyond the rectangle's width and
            // height, so a bar 100 pixels wide needs a rectangle of 99 to keep its right edge
            // visible.
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }
};

class ScrollBarAdapter final : public AdapterOf<QScrollBar> {
public:
    QWidget* create(ControlBinding& binding, ControlId id, QWidget* parent) override {
        QScrollBar* bar = m_widget = new QScrollBar(Qt::Horizontal, parent);
        bar->setSingleStep(1);
        bar->setTracking(true);
        // The bar owns its style; the widget only holds a guarded pointer to it.
        auto* style = new PagingTrackStyle;
        style->setParent(bar);
        bar->setStyle(style);
        // While the thumb is dragged every move is a scroll; the release and every other way of
        // moving make a change.
        QObject::connect(bar, &QScrollBar::valueChanged, &binding, [&binding, id, bar](int value) {
            if (binding.applying())
                return;
            // Written before the report, so a listener reads the new value from the record.
            binding.writeBack(id, [&] { binding.model().at(id).setValue(value); });
            // Dragging the thumb from 10 over 11 to 12 gives two Scrolls, and letting go gives one
            // Change. A click in the track or an arrow key gives a Change at once.
            binding.report(id, bar->isSliderDown() ? EventKind::Scroll : EventKind::Change);
        });
        // The value was already written during the drag, so only the event is left to send. It
        // comes even when the thumb was brought back to where it started.
        QObject::connect(bar, &QScrollBar::sliderReleased, &binding, [&binding, id] {
            if (!binding.applying())
                binding.report(id, EventKind::Change);
        });
        return bar;
    }

protected:
    void applyOwn(ControlBinding&, ControlId, const Control& control, Property property) override {
        // Range has to be applied before Value, since Qt clips a value to the range in force: on a
        // new bar, which runs from 0 to 99, a value of 150 would end as 99.
        if (property == Property::Range) {
            if (m_widget->minimum() != control.minimum || m_widget->maximum() != control.maximum)
                m_widget->setRange(control.minimum, control.maximum);
            if (m_widget->pageStep() != control.largeChange)
                m_widget->setPageStep(control.largeChange);
        } else if (property == Property::Value) {
            if (m_widget->value() != control.value)
                m_widget->setValue(control.value);
        }
    }
};

// Each instance has the same signature, so its address fits the table below whatever adapter it
// makes.
template <typename A> std::unique_ptr<ControlAdapter> make() { return std::make_unique<A>(); }

// The adapter of each kind, in the order of ControlKind; the form has its own maker.
constexpr std::array<std::unique_ptr<ControlAdapter> (*)(), 12> Makers{{
    nullptr,                 // Form
    make<PanelAdapter>,      // Panel3D
    make<FrameAdapter>,      // Frame3D
    make<OptionAdapter>,     // Option3D
    make<CheckAdapter>,      // Check3D
    make<CommandAdapter>,    // Command3D
    make<ButtonAdapter>,     // Button
    make<LabelAdapter>,      // Label
    make<ImageAdapter>,      // Image
    make<PictureBoxAdapter>, // PictureBox
    make<TextBoxAdapter>,    // TextBox
    make<ScrollBarAdapter>,  // HScrollBar
}};
// This checks the length alone. A kind inserted before HScrollBar stops the build until the table
// grows, but two entries in the wrong order would go unnoticed.
static_assert(static_cast<std::size_t>(ControlKind::HScrollBar) + 1 == Makers.size(), "one adapter per kind");

} // namespace

// Placement, common to the controls, gets the first look at a property; what it does not claim
// goes to the adapter's own applyOwn.
void ControlAdapter::apply(ControlBinding& binding, ControlId id, Property property) {
    const Control& control = binding.model().get(id);
    if (!applyPlacement(*widget(), id, control, property, binding.model().focused()))
        applyOwn(binding, id, control, property);
}

// True means that the property is dealt with, even when the widget already agreed and nothing was
// set. Each case compares first, so applying an unchanged record disturbs nothing.
bool ControlAdapter::applyPlacement(QWidget& w, ControlId id, const Control& control, Property property,
                                    ControlId focused) {
    switch (property) {
    case Property::Geometry: {
        const QRect rect = toPixels(control.left, control.top, control.width, control.height);
        if (w.geometry() != rect)
            w.setGeometry(rect);
        return true;
    }
    // isHidden() tells the widget's own setting, whereas isVisible() is also false while a parent
    // is hidden. The two flags are opposites, so being equal means that they disagree.
    case Property::Visible:
        if (w.isHidden() == control.visible)
            w.setVisible(control.visible);
        return true;
    // WA_ForceDisabled marks a widget disabled in its own right. isEnabled() would also be false
    // inside a disabled frame, and an enabled control there would look wrong each time.
    case Property::Enabled:
        // Disabling a frame disables everything in it: Qt passes it on to the children.
        if (w.testAttribute(Qt::WA_ForceDisabled) == control.enabled)
            w.setEnabled(control.enabled);
        return true;
    // Only the control that the model names as focused acts. The one losing the focus does
    // nothing, because Qt takes it away when the other receives it.
    case Property::Focus:
        if (focused == id && !w.hasFocus())
            w.setFocus(Qt::OtherFocusReason);
        return true;
    default: return false;
    }
}

// Option buttons exclude each other within one container. Only the records are changed here, and
// only those that are on, so a group already in order sees no writes.
void TurnOffOtherOptions(ControlModel& model, ControlId on) {
    const ControlId frame = model.get(on).container;
    for (ControlId other : model.children(frame)) {
        if (other != on && model.get(other).kind == ControlKind::Option3D && model.get(other).value != Off)
            model.at(other).setValue(Off);
    }
}

// The makers in the table take no arguments, and this adapter needs its window.
std::unique_ptr<ControlAdapter> MakeFormAdapter(QWidget& form) { return std::make_unique<FormAdapter>(form); }

// Makes the adapter alone; its widget comes with create(). The null entry for Form ends in the
// logic_error, and a kind beyond the table makes at() throw std::out_of_range.
std::unique_ptr<ControlAdapter> MakeAdapter(ControlKind kind) {
    const auto maker = Makers.at(static_cast<std::size_t>(kind));
    if (!maker)
        throw std::logic_error("a design table has one form");
    return maker();
}

} // namespace dayscape::qt
