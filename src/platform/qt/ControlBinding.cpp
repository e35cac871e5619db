/*
 * Keeps a form's Qt widgets and the control model in step, in both directions. A model change
 * arrives through the subscription and sync carries it to the widget; a user's change arrives as a
 * Qt signal, is stored by writeBack and then reported to the event sink. m_widgets is indexed by
 * control id, with the form in slot 0 and an empty slot for a control not yet shown. m_applying
 * silences change signals caused by the binding's own work, and m_writing names the control whose
 * widget must not be echoed to.
 */
#include "platform/qt/ControlBinding.h"

#include "platform/qt/CommandControl.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/FrameControl.h"
#include "platform/qt/ImageControl.h"
#include "platform/qt/PanelControl.h"
#include "platform/qt/PictureBoxControl.h"
#include "platform/qt/QtConvert.h"

#include <QCheckBox>
#include <QLabel>
#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QTextBlock>

#include <algorithm>
#include <stdexcept>

namespace dayscape::qt {

namespace {

// Values of option buttons and check boxes: -1 for on, 0 for off, as the flags of the program.
constexpr int On = -1;
// Only this value counts as off when a record is read: any other number shows the button as on,
// though the binding itself writes On.
constexpr int Off = 0;

constexpr Colour ButtonFace = colours::LightGrey;
constexpr Colour WindowWhite = 0xFFFFFF;

// The system default colours of each kind.
Colour defaultBack(ControlKind kind) { return kind == ControlKind::TextBox ? WindowWhite : ButtonFace; }

// An unchecked cast: the caller must have matched the control's kind to the class that create made
// for it. A null pointer stays null.
template <typename T>
T* as(QWidget* widget) {
    return static_cast<T*>(widget);
}

// Setting a palette makes Qt notify and repaint the widget, so an unchanged colour is left alone.
// Active and Disabled stand for the other groups in the test, since the colour is written to them
// all.
void setPaletteColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    if (palette.color(QPalette::Active, role) == colour && palette.color(QPalette::Disabled, role) == colour)
        return;
    palette.setColor(QPalette::All, role, colour);
    widget->setPalette(palette);
}

// Text is centred vertically in each case; Centre leaves the switch for the return below.
Qt::Alignment toQt(Align align) {
    switch (align) {
    case Align::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Centre: break;
    }
    return Qt::AlignHCenter | Qt::AlignVCenter;
}

// A click in a scroll bar's track moves it by its large change, whatever the desktop's style or
// settings would do (some jump to the pointer instead): the year bar steps a century per click.
class PagingTrackStyle final : public QProxyStyle {
public:
    // Made from the style's name, the proxy gets a base style of its own. Given the application's
    // style object instead, it would take ownership of an object that others use.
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
        // The style paints first, as the focus line would otherwise be covered by the bar.
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_ScrollBar && (option->state & State_HasFocus)) {
            painter->save();
            painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            // A one-pixel pen draws the right and bottom edges just outside the rectangle's size,
            // so it is shrunk by one to stay inside the bar.
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }
};

// Counts a nesting depth for as long as it lives. A count rather than a flag lets guarded calls
// nest: when sync calls itself for the selection the depth goes from 1 to 2 and back, and the
// signals stay silenced until the outermost ends. The counter must outlive the guard.
struct Guard {
    explicit Guard(int& depth) : depth(depth) { ++depth; }
    ~Guard() { --depth; }
    int& depth;
};

} // namespace

// The order matters: the form takes slot 0 first because it is the parent the other widgets hang
// from, and the subscription comes last, so changes made during the first fill do not come back
// through sync. The slots are sized once, so the model must keep its number of controls while the
// binding lives. Model, sink and form are held by reference and must outlive it too.
ControlBinding::ControlBinding(ControlModel& model, EventSink& sink, QWidget& form, const QtPictureLoader* pictures)
    : m_model(model), m_sink(sink), m_form(form), m_pictures(pictures) {
    m_widgets.resize(model.size());
    m_widgets[0] = &form;
    form.setObjectName(QString::fromStdString(model.get(0).name));
    form.setProperty(IndexProperty, -1);
    form.setAutoFillBackground(true);
    form.setFont(fontFor({}));
    syncAll(0);
    makeShownWidgets();
    m_subscription = model.subscribe([this](ControlId id, Property property) { sync(id, property); });
}

// Walks from the control up through its containers and stops before the form, whose own visible
// flag is not consulted. One hidden container hides everything inside it.
bool ControlBinding::shownInForm(ControlId id) const {
    for (ControlId c = id; c > 0; c = m_model.get(c).container) {
        if (!m_model.get(c).visible)
            return false;
    }
    return true;
}

// A widget is made when its control is first shown, and then kept: the panels a window opens later
// (the editor with its text field, the options) cost nothing at start, and nothing of what a widget
// holds is ever lost by hiding it.
void ControlBinding::makeShownWidgets() {
    if (m_making)
        return; // the outer call's pass makes everything shown
    // Held to the end of the function, because syncAll below reaches the Visible case of sync,
    // which calls back here.
    Guard guard(m_making);
    std::vector<ControlId> made;
    // Rows come containers first, so every parent exists when its children are made.
    for (ControlId id = 1; id < ControlId(m_model.size()); ++id) {
        // Controls already made are skipped, so repeated calls add only what has newly come into
        // view.
        if (m_widgets[std::size_t(id)] || !shownInForm(id))
            continue;
        const Control& control = m_model.get(id);
        // A shown control has only shown containers, so its parent was made earlier in this pass
        // or before it. An empty slot here therefore means that the table lists the container too
        // late.
        QWidget* parent = m_widgets.at(std::size_t(control.container));
        if (!parent)
            throw std::logic_error("control placed in a container listed after it: " + control.name);
        m_widgets[std::size_t(id)] = create(id, parent);
        made.push_back(id);
    }
    if (made.empty())
        return;
    // Stacking and tab order are relations between widgets, so they are set again once the whole
    // batch exists.
    applyOrder();
    // The records are applied after every widget of the batch is there. Focus comes after syncAll,
    // which leaves it out, because a widget can take the focus only once it is shown; this also
    // honours a focus the model set before the widget existed.
    for (ControlId id : made) {
        syncAll(id);
        sync(id, Property::Focus);
    }
    for (const WidgetsMade& listener : m_widgetsMade)
        listener(made);
}

ControlBinding::~ControlBinding() {
    // Comes first, so that no model change reaches a widget while they are being deleted. The loop
    // below runs from the last slot down to slot 1 and leaves slot 0, the form, alone.
    m_model.unsubscribe(m_subscription);
    // The widgets read their records through the binding, so none may outlive it. The form is the
    // caller's; deleting a container deletes its content, which the guarded pointers then skip.
    for (std::size_t i = m_widgets.size(); i-- > 1;)
        delete m_widgets[i].data();
}

// Null for an id out of range, for a control whose widget is not made yet and for a widget already
// deleted, so callers must test the result.
QWidget* ControlBinding::widget(ControlId id) const {
    return id >= 0 && std::size_t(id) < m_widgets.size() ? m_widgets[std::size_t(id)].data() : nullptr;
}

QWidget* ControlBinding::widget(std::string_view name, int index) const { return widget(m_model.id(name, index)); }

// Sets what is fixed for the widget's life: class, name, index, font and a few habits. The
// changing properties follow from syncAll, once the whole batch is made.
QWidget* ControlBinding::create(ControlId id, QWidget* parent) {
    const Control& control = m_model.get(id);
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::Form: throw std::logic_error("a design table has one form");
    case ControlKind::Panel3D: widget = new PanelControl(parent); break;
    case ControlKind::Frame3D: widget = new FrameControl(parent); break;
    case ControlKind::Option3D: widget = new QRadioButton(parent); break;
    case ControlKind::Check3D: widget = new QCheckBox(parent); break;
    case ControlKind::Command3D: widget = new CommandControl(m_pictures, parent); break;
    case ControlKind::Button: {
        auto* button = new QPushButton(parent);
        // Enter presses only the button a dialog names as its default, not whichever has the focus.
        button->setAutoDefault(false);
        widget = button;
        break;
    }
    case ControlKind::Label: {
        auto* label = new QLabel(parent);
        // Without this Qt guesses the format, and a caption that looks like markup would be shown
        // as rich text.
        label->setTextFormat(Qt::PlainText);
        // A label is transparent by default; the background colour that sync puts in its palette
        // shows only when it is filled.
        label->setAutoFillBackground(true);
        widget = label;
        break;
    }
    case ControlKind::Image: widget = new ImageControl(m_pictures, parent); break;
    case ControlKind::PictureBox:
        // The box gets a way to ask for its drawing, not the drawing itself: each call looks up
        // the record in the model, so sync need only tell it that something changed.
        widget = new PictureBoxControl(m_pictures, [this, id]() -> const std::vector<TextItem>& { return m_model.get(id).drawing; },
                                       parent);
        break;
    case ControlKind::TextBox: {
        auto* edit = new QPlainTextEdit(parent);
        edit->setFrameShape(QFrame::NoFrame);
        // Tab moves on to the next control instead of typing a tab character.
        edit->setTabChangesFocus(true);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->document()->setDocumentMargin(1);
        widget = edit;
        break;
    }
    case ControlKind::HScrollBar: {
        auto* bar = new QScrollBar(Qt::Horizontal, parent);
        bar->setSingleStep(1);
        // With tracking on, the value changes during a drag and not just at its end, which the
        // Scroll events depend on.
        bar->setTracking(true);
        // The bar owns its style; the widget only holds a guarded pointer to it.
        auto* style = new PagingTrackStyle;
        style->setParent(bar);
        bar->setStyle(style);
        widget = bar;
        break;
    }
    }
    widget->setObjectName(QString::fromStdString(control.name));
    widget->setProperty(IndexProperty, control.index);
    widget->setFont(fontFor(control.font));
    if (control.kind == ControlKind::Option3D || control.kind == ControlKind::Check3D)
        widget->setAutoFillBackground(true);
    if (control.kind == ControlKind::PictureBox) {
        // Font and border are handed over only here; sync has no case that would pass on a later
        // change of them.
        as<PictureBoxControl>(widget)->setFontSpec(control.font);
        as<PictureBoxControl>(widget)->setBorder(control.border);
    }
    // Connected last, so nothing set up above can be reported as a user's action.
    connectEvents(id, widget);
    return widget;
}

// Clicks are passed on without a test of m_applying, since setting a value from code does not make
// Qt emit clicked. The signals for toggles, text, selection and values do fire for changes from
// code, so their handlers return while m_applying is above zero. The form has no signal here; its
// events come in through reportFormEvent.
void ControlBinding::connectEvents(ControlId id, QWidget* widget) {
    switch (m_model.get(id).kind) {
    case ControlKind::Form:
    case ControlKind::Frame3D:
    case ControlKind::Label: break;
    case ControlKind::Panel3D:
    case ControlKind::Image:
    case ControlKind::PictureBox:
        // The cast relies on the panel, image and picture box classes all deriving from
        // ClickableWidget.
        connect(as<ClickableWidget>(widget), &ClickableWidget::clicked, this, [this, id] { report(id, EventKind::Click); });
        break;
    case ControlKind::Command3D:
    case ControlKind::Button:
        connect(as<QAbstractButton>(widget), &QAbstractButton::clicked, this, [this, id] { report(id, EventKind::Click); });
        break;
    case ControlKind::Option3D:
    case ControlKind::Check3D: {
        auto* button = as<QAbstractButton>(widget);
        // Qt emits toggled before clicked, so the model holds the new value by the time the click
        // is reported. When the user picks another option, the one it replaces toggles too and
        // writes its own zero.
        connect(button, &QAbstractButton::toggled, this, [this, id](bool checked) {
            if (m_applying == 0)
                writeBack(id, [&] { m_model.at(id).setValue(checked ? On : Off); });
        });
        connect(button, &QAbstractButton::clicked, this, [this, id] { report(id, EventKind::Click); });
        break;
    }
    case ControlKind::TextBox: {
        auto* edit = as<QPlainTextEdit>(widget);
        // Qt counts UTF-16 units while the model counts code points. In a text of "a", a character
        // of two units and "b", selecting the "b" is 3 to 4 for Qt and start 2, length 1 for the
        // model.
        auto writeSelection = [this, id, edit] {
            const QTextCursor cursor = edit->textCursor();
            const QString text = edit->toPlainText();
            const int start = codePointsBefore(text, cursor.selectionStart());
            const int end = codePointsBefore(text, cursor.selectionEnd());
            const Control& c = m_model.get(id);
            // Two signals lead here for one move of the cursor; the test keeps the second from
            // writing the same selection again.
            if (c.selStart != start || c.selLength != end - start)
                m_model.at(id).setSelection(start, end - start);
        };
        connect(edit, &QPlainTextEdit::textChanged, this, [this, id, edit, writeSelection] {
            if (m_applying != 0)
                return;
            // Text goes first and selection second, because storing a new text resets the
            // selection. Both are in one writeBack, so neither is echoed to the field being typed
            // in.
            writeBack(id, [&] {
                m_model.at(id).setText(edit->toPlainText().toStdString());
                writeSelection();
            });
            // Reported after writeBack has ended: the program's handler then finds text and
            // selection up to date, and a correction it makes to this same control does reach the
            // widget.
            report(id, EventKind::Change);
        });
        auto selectionMoved = [this, id, writeSelection] {
            if (m_applying == 0)
                writeBack(id, writeSelection);
        };
        // Both signals are needed: one tells of a caret moved with nothing selected, the other of
        // a selection that changes while the caret stays.
        connect(edit, &QPlainTextEdit::cursorPositionChanged, this, selectionMoved);
        connect(edit, &QPlainTextEdit::selectionChanged, this, selectionMoved);
        break;
    }
    case ControlKind::HScrollBar: {
        auto* bar = as<QScrollBar>(widget);
        // While the thumb is dragged every move is a scroll; the release and every other way of
        // moving make a change.
        connect(bar, &QScrollBar::valueChanged, this, [this, id, bar](int value) {
            if (m_applying != 0)
                return;
            writeBack(id, [&] { m_model.at(id).setValue(value); });
            report(id, bar->isSliderDown() ? EventKind::Scroll : EventKind::Change);
        });
        // The value was already stored during the drag, so only the event is left to send. It is
        // sent even when the thumb ends where it started.
        connect(bar, &QScrollBar::sliderReleased, this, [this, id] {
            if (m_applying == 0)
                report(id, EventKind::Change);
        });
        break;
    }
    }
}

// Puts the whole form in order again, old widgets and new, as a late widget is created on top of
// its siblings and at the end of the tab chain.
void ControlBinding::applyOrder() {
    // Qt draws later siblings over earlier ones; the table lists the top-most first.
    for (std::size_t i = 1; i < m_widgets.size(); ++i) {
        // Each call puts the widget beneath its siblings, so the last one lowered ends at the
        // bottom: after 1, 2 and 3 in turn, 1 is on top and 3 is drawn first.
        if (m_widgets[i])
            m_widgets[i]->lower();
    }
    std::vector<ControlId> focusable;
    for (ControlId id = 1; id < ControlId(m_model.size()); ++id) {
        QWidget* w = m_widgets[std::size_t(id)];
        if (!w)
            continue;
        // A negative order means the control takes no focus at all, by key or by click.
        if (m_model.get(id).focusOrder >= 0) {
            focusable.push_back(id);
            // Scroll bars take no focus by default in Qt; the design gives them a place in the order.
            if (!(w->focusPolicy() & Qt::TabFocus))
                w->setFocusPolicy(Qt::StrongFocus);
        } else
            w->setFocusPolicy(Qt::NoFocus);
    }
    // Controls with the same order keep their sequence in the table, which a plain sort would not
    // promise.
    std::stable_sort(focusable.begin(), focusable.end(),
                     [&](ControlId a, ControlId b) { return m_model.get(a).focusOrder < m_model.get(b).focusOrder; });
    // Links each widget to the next: three widgets take two calls. Writing i + 1 < size rather
    // than subtracting from the unsigned size keeps an empty list from wrapping round.
    for (std::size_t i = 0; i + 1 < focusable.size(); ++i)
        QWidget::setTabOrder(widget(focusable[i]), widget(focusable[i + 1]));
}

// Stores a user's change in the model. While change runs, m_writing keeps sync from touching the
// widget the change came from, and m_applying silences the signals of other widgets that sync
// updates as a result. The previous m_writing is put back afterwards, so calls can nest.
template <typename F>
void ControlBinding::writeBack(ControlId id, F&& change) {
    Guard guard(m_applying);
    const ControlId outer = m_writing;
    m_writing = id;
    change();
    m_writing = outer;
}

void ControlBinding::report(ControlId id, EventKind kind) {
    // With reporting switched off events are dropped, not kept for later; the model has the new
    // value all the same.
    if (!m_reporting)
        return;
    const Control& control = m_model.get(id);
    m_sink.handle({control.name, control.index, kind});
}

void ControlBinding::reportFormEvent(EventKind kind) { report(0, kind); }

// The order is part of the result. Range precedes Value because a scroll bar clamps to the range
// it has: a value of 1900 set under Qt's default maximum of 99 would become 99. Text precedes
// Selection, which needs characters to select, and Visible is last so that the widget appears
// finished.
void ControlBinding::syncAll(ControlId id) {
    for (Property property : {Property::Geometry, Property::Caption, Property::BackColour, Property::TextColour,
                              Property::Bevel, Property::Range, Property::Value, Property::Text, Property::Selection,
                              Property::Picture, Property::Drawing, Property::Enabled, Property::Visible})
        sync(id, property);
}

void ControlBinding::syncForm(const Control& control, Property property) {
    switch (property) {
    case Property::Caption: {
        const QString title = toQString(control.caption);
        if (m_form.windowTitle() != title)
            m_form.setWindowTitle(title);
        break;
    }
    case Property::Geometry: {
        // The window is fixed at this size. Both limits are compared because setFixedSize sets the
        // minimum and the maximum alike.
        const QSize size(toPixels(control.width), toPixels(control.height));
        if (m_form.minimumSize() != size || m_form.maximumSize() != size)
            m_form.setFixedSize(size);
        break;
    }
    case Property::BackColour: setPaletteColour(&m_form, QPalette::Window, toQColor(control.back, ButtonFace)); break;
    case Property::TextColour: setPaletteColour(&m_form, QPalette::WindowText, toQColor(control.textColour, colours::Black)); break;
    default: break;
    }
}

// Applies an option's value and keeps the rule of one per container. It also works for an option
// without a widget: the button is then null and just the model's side is done.
void ControlBinding::syncOption(ControlId id, const Control& control) {
    const bool on = control.value != Off;
    if (auto* button = as<QRadioButton>(widget(id)); button && button->isChecked() != on) {
        // Switching the button emits toggled, which must not be written back as a user's choice.
        // Callers in sync may hold the same guard already; the depth allows that.
        Guard guard(m_applying);
        // Auto-exclusive buttons refuse to be switched off directly.
        button->setAutoExclusive(false);
        // While exclusivity is lifted Qt leaves the sibling buttons alone, so switching those off
        // is left to the loop below.
        button->setChecked(on);
        button->setAutoExclusive(true);
    }
    // This also ends the recursion: a sibling switched off below can come back here through sync,
    // and with its value off it goes no further.
    if (!on)
        return;
    // One option of a frame is on: the others of the same frame go off, in the model too.
    for (ControlId other : m_model.children(control.container)) {
        if (other != id && m_model.get(other).kind == ControlKind::Option3D && m_model.get(other).value != Off)
            m_model.at(other).setValue(Off);
    }
}

// Carries one property from the record to its widget. Most cases compare first and set only what
// differs, which saves repaints and keeps a text field's cursor where it is. A property that does
// not apply to the control's kind is passed over.
void ControlBinding::sync(ControlId id, Property property) {
    const Control& control = m_model.get(id);
    if (id == 0) {
        syncForm(control, property);
        return;
    }
    // Looked up on each call, as the widget may not exist yet.
    QWidget* w = widget(id);
    if (!w) {
        // Its widget, once made, takes the whole record; until then only the model's own rules apply.
        if (property == Property::Visible)
            makeShownWidgets();
        else if (property == Property::Value && control.kind == ControlKind::Option3D)
            syncOption(id, control);
        return;
    }
    // The widget a user's change comes from already shows it: echoing the model's intermediate
    // state (a new text resets the selection) would undo the user's cursor.
    if (id == m_writing)
        return;
    // The setters below make Qt emit the same signals as a user's action; the guard keeps the
    // handlers in connectEvents from writing them back or reporting them.
    Guard guard(m_applying);
    const ControlKind kind = control.kind;
    switch (property) {
    case Property::Geometry: {
        const QRect rect = toPixels(control.left, control.top, control.width, control.height);
        if (w->geometry() != rect)
            w->setGeometry(rect);
        break;
    }
    // isHidden tells the widget's own state, where isVisible would also be false because of a
    // hidden parent. The two flags are opposites, so being equal means that they disagree.
    case Property::Visible:
        if (w->isHidden() == control.visible)
            w->setVisible(control.visible);
        // Showing a container can bring controls into view that have no widget yet. During
        // makeShownWidgets this call returns at once.
        if (control.visible)
            makeShownWidgets();
        break;
    // The attribute marks a widget disabled in its own right; isEnabled would also be false inside
    // a disabled frame and hide the difference. Equal again means out of step.
    case Property::Enabled:
        // Disabling a frame disables everything in it: Qt passes it on to the children.
        if (w->testAttribute(Qt::WA_ForceDisabled) == control.enabled)
            w->setEnabled(control.enabled);
        break;
    case Property::Caption: {
        const QString caption = toQString(control.caption);
        if (kind == ControlKind::Panel3D) {
            as<PanelControl>(w)->setCaption(caption, control.accessLetters);
            // The alignment has no property of its own in this switch, so it reaches panels and
            // labels only with a Caption change.
            as<PanelControl>(w)->setAlignment(control.align);
        } else if (kind == ControlKind::Frame3D)
            as<FrameControl>(w)->setCaption(caption);
        else if (kind == ControlKind::Option3D || kind == ControlKind::Check3D || kind == ControlKind::Button) {
            if (as<QAbstractButton>(w)->text() != caption)
                as<QAbstractButton>(w)->setText(caption);
        } else if (kind == ControlKind::Label) {
            auto* label = as<QLabel>(w);
            // The label holds the caption without its access marks, so that form is the one to
            // compare; the raw caption would seem changed each time it has a mark.
            const QString shown = withoutAccessMarks(caption);
            if (label->text() != shown)
                label->setText(shown);
            if (label->alignment() != toQt(control.align))
                label->setAlignment(toQt(control.align));
        }
        break;
    }
    // Either colour brings both up to date, because a frame's default text colour depends on its
    // background.
    case Property::BackColour:
    case Property::TextColour: {
        const QColor back = toQColor(control.back, defaultBack(kind));
        // Frames of a dark background show their caption light unless the design names a colour.
        const Colour textDefault = kind == ControlKind::Frame3D && back.lightness() < 96 ? 0xFFFFFF : colours::Black;
        const QColor text = toQColor(control.textColour, kind == ControlKind::TextBox ? colours::Black : textDefault);
        switch (kind) {
        case ControlKind::Panel3D: as<PanelControl>(w)->setColours(back, text); break;
        case ControlKind::Frame3D: as<FrameControl>(w)->setColours(back, text); break;
        case ControlKind::PictureBox: as<PictureBoxControl>(w)->setBackColour(back); break;
        case ControlKind::Label:
        case ControlKind::Option3D:
        case ControlKind::Check3D:
            setPaletteColour(w, QPalette::Window, back);
            setPaletteColour(w, QPalette::WindowText, text);
            break;
        // A text field paints with the Base and Text roles, not with the Window roles used for
        // labels and options.
        case ControlKind::TextBox:
            setPaletteColour(w, QPalette::Base, back);
            setPaletteColour(w, QPalette::Text, text);
            break;
        default: break;
        }
        break;
    }
    case Property::Bevel:
        if (kind == ControlKind::Panel3D)
            as<PanelControl>(w)->setBevel(control.bevel);
        break;
    case Property::Range:
        if (kind == ControlKind::HScrollBar) {
            auto* bar = as<QScrollBar>(w);
            // Narrowing the range can make Qt clamp the bar's value and emit valueChanged. The
            // guard stops that from overwriting the value in the model.
            if (bar->minimum() != control.minimum || bar->maximum() != control.maximum)
                bar->setRange(control.minimum, control.maximum);
            if (bar->pageStep() != control.largeChange)
                bar->setPageStep(control.largeChange);
        }
        break;
    case Property::Value:
        if (kind == ControlKind::HScrollBar) {
            auto* bar = as<QScrollBar>(w);
            if (bar->value() != control.value)
                bar->setValue(control.value);
        } else if (kind == ControlKind::Check3D) {
            auto* box = as<QCheckBox>(w);
            if (box->isChecked() != (control.value != Off))
                box->setChecked(control.value != Off);
        } else if (kind == ControlKind::Option3D) {
            syncOption(id, control);
        }
        break;
    case Property::Text:
        if (kind == ControlKind::TextBox) {
            auto* edit = as<QPlainTextEdit>(w);
            const QString text = toQString(control.text);
            // Setting the text clears the undo history and moves the cursor to the start, so an
            // equal text is left alone.
            if (edit->toPlainText() != text)
                edit->setPlainText(text);
            // The new text has lost the selection, so it is applied again from the record.
            sync(id, Property::Selection);
        }
        break;
    case Property::Selection:
        if (kind == ControlKind::TextBox) {
            auto* edit = as<QPlainTextEdit>(w);
            const QString text = edit->toPlainText();
            // Negative values count as zero, and the model's positions are turned back into Qt's
            // UTF-16 ones.
            const int start = utf16Position(text, std::max(0, control.selStart));
            const int end = utf16Position(text, std::max(0, control.selStart) + std::max(0, control.selLength));
            QTextCursor cursor = edit->textCursor();
            // The caret is compared too, because the same selection can have it at either end.
            if (cursor.selectionStart() != start || cursor.selectionEnd() != end || cursor.position() != end) {
                cursor.setPosition(start);
                // Moving with the anchor kept selects the text between: start 2 and length 3 in
                // plain letters put the anchor at 2 and the caret at 5.
                cursor.setPosition(end, QTextCursor::KeepAnchor);
                edit->setTextCursor(cursor);
            }
        }
        break;
    case Property::Picture:
        if (kind == ControlKind::Image)
            as<ImageControl>(w)->setPicture(control.picture, control.stretch);
        else if (kind == ControlKind::Command3D)
            as<CommandControl>(w)->setPicture(control.picture);
        else if (kind == ControlKind::PictureBox)
            as<PictureBoxControl>(w)->setPicture(control.picture);
        break;
    case Property::Drawing:
        // No data is passed: the box asks the model through the function it was given in create.
        if (kind == ControlKind::PictureBox)
            as<PictureBoxControl>(w)->drawingChanged();
        break;
    // Acts only for the control that the model names as focused. Nothing here takes the focus
    // away; it leaves a widget when another one receives it.
    case Property::Focus:
        if (m_model.focused() == id && !w->hasFocus())
            w->setFocus(Qt::OtherFocusReason);
        break;
    case Property::ToolTip:
    case Property::AccessibleName:
    case Property::TabStop: break; // ControlAccessibility and ControlInput follow these
    }
}

} // namespace dayscape::qt
