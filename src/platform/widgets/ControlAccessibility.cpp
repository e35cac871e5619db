// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/ControlAccessibility.h"

#include "platform/widgets/ControlBinding.h"
#include "platform/widgets/QtConvert.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTextDocument>
#include <QWidget>

#include <optional>

namespace dayscape::qt {

namespace {

constexpr const char* OwnerProperty = "dayscapeAccessibility";
constexpr const char* IdProperty = "dayscapeControlId";

// The painted kinds need a role of their own; the standard widgets keep Qt's interfaces.
std::optional<QAccessible::Role> roleOf(const Control& control) {
    switch (control.role) {
    case Role::Button: return QAccessible::Button;
    case Role::RadioButton: return QAccessible::RadioButton;
    case Role::Cell: return QAccessible::Cell;
    case Role::ListItem: return QAccessible::ListItem;
    case Role::Heading: return QAccessible::Heading;
    case Role::Text: return QAccessible::StaticText;
    case Role::Picture: return QAccessible::Graphic;
    case Role::Group: return QAccessible::Grouping;
    case Role::Table: return QAccessible::Table;
    case Role::List: return QAccessible::List;
    case Role::Default: break;
    }
    switch (control.kind) {
    case ControlKind::Panel3D: return QAccessible::StaticText;
    case ControlKind::Frame3D: return QAccessible::Grouping;
    case ControlKind::Image:
    case ControlKind::PictureBox: return QAccessible::Graphic;
    default: return std::nullopt;
    }
}

// A painted control as a screen reader sees it; it reads the record afresh at every question.
class PaintedControl final : public QAccessibleWidget {
public:
    PaintedControl(QWidget* widget, QAccessible::Role role, ControlAccessibility* owner, ControlId id)
        : QAccessibleWidget(widget, role), m_owner(owner), m_id(id) {
        if (role == QAccessible::Button || role == QAccessible::Cell || role == QAccessible::ListItem ||
            role == QAccessible::RadioButton)
            addControllingSignal(QStringLiteral("clicked()"));
    }

    QString text(QAccessible::Text t) const override {
        if (!m_owner)
            return QAccessibleWidget::text(t);
        const Control& control = m_owner->model().get(m_id);
        if (t == QAccessible::Name)
            return m_owner->nameOf(m_id);
        if (t == QAccessible::Description && !control.toolTip.empty() && control.toolTip != control.accessibleName)
            return toQString(control.toolTip);
        return QAccessibleWidget::text(t);
    }

    // The widgets of a frame are stacked in reverse table order (the top-most last); a screen reader
    // walks them in table order: the caption first, the days from the first to the last.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int index = QAccessibleWidget::indexOfChild(child);
        return index < 0 || !reversed() ? index : childCount() - 1 - index;
    }
    QAccessibleInterface* child(int index) const override {
        return QAccessibleWidget::child(reversed() ? childCount() - 1 - index : index);
    }

    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        if (!m_owner)
            return st;
        const Control& control = m_owner->model().get(m_id);
        // A day cell is reached with the arrow keys even while Tab passes over it.
        st.focusable = control.focusOrder >= 0;
        // The work surfaces of the wallpaper export lie outside the window on purpose: no one sees them.
        const QWidget* parent = widget()->parentWidget();
        if (parent && !parent->rect().intersects(widget()->geometry()))
            st.invisible = true;
        if (role() == QAccessible::RadioButton) {
            st.checkable = true;
            st.checked = control.value != 0;
        }
        return st;
    }

    QStringList actionNames() const override {
        if (role() == QAccessible::Button || role() == QAccessible::Cell || role() == QAccessible::ListItem ||
            role() == QAccessible::RadioButton)
            return {pressAction()};
        return QAccessibleWidget::actionNames();
    }

    // Pressing is a click, which the control reports as the mouse does.
    void doAction(const QString& action) override {
        if (action != pressAction() || !widget()->isEnabled())
            return QAccessibleWidget::doAction(action);
        const QPointF at(widget()->width() / 2.0, widget()->height() / 2.0);
        const QPointF global = widget()->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget(), &release);
    }

private:
    bool reversed() const { return m_owner && m_owner->model().get(m_id).kind == ControlKind::Frame3D; }

    QPointer<ControlAccessibility> m_owner;
    ControlId m_id;
};

QAccessibleInterface* paintedControlFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    auto* owner = static_cast<ControlAccessibility*>(widget->property(OwnerProperty).value<void*>());
    if (!owner)
        return nullptr;
    const ControlId id = widget->property(IdProperty).toInt();
    const std::optional<QAccessible::Role> role = roleOf(owner->model().get(id));
    return role ? new PaintedControl(widget, *role, owner, id) : nullptr;
}

// Tooltips show plain text as typed: a note that looks like markup is shown as its characters.
QString plainToolTip(const std::string& tip) {
    const QString text = toQString(tip);
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace

ControlAccessibility::ControlAccessibility(ControlBinding& binding) : m_binding(binding), m_model(binding.model()) {
    // Qt asks its factories for every object it has no interface for yet; one is enough for the
    // whole program, and it answers only for widgets that carry an owner.
    static const bool installed = [] {
        QAccessible::installFactory(paintedControlFactory);
        return true;
    }();
    (void)installed;
    std::vector<ControlId> made;
    for (ControlId id = 1; id < ControlId(m_model.size()); ++id) {
        if (m_binding.widget(id))
            made.push_back(id);
    }
    attach(made);
    // The binding makes a control's widget when the control is first shown.
    m_binding.onWidgetsMade([self = QPointer<ControlAccessibility>(this)](const std::vector<ControlId>& ids) {
        if (self)
            self->attach(ids);
    });
    m_subscription = m_model.subscribe([this](ControlId id, Property property) { apply(id, property); });
}

ControlAccessibility::~ControlAccessibility() {
    m_model.unsubscribe(m_subscription);
    for (ControlId id = 1; id < ControlId(m_model.size()); ++id) {
        if (QWidget* widget = m_binding.widget(id))
            widget->setProperty(OwnerProperty, QVariant());
    }
}

void ControlAccessibility::attach(const std::vector<ControlId>& made) {
    for (ControlId id : made) {
        QWidget* widget = m_binding.widget(id);
        widget->setProperty(OwnerProperty, QVariant::fromValue(static_cast<void*>(this)));
        widget->setProperty(IdProperty, id);
        // Showing a widget makes Qt take an interface for it, before it carried its owner: that
        // one knows nothing of the record, so it goes, and the next question gets ours.
        if (roleOf(m_model.get(id))) {
            QAccessibleInterface* cached = QAccessible::queryAccessibleInterface(widget);
            if (cached && !dynamic_cast<PaintedControl*>(cached))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
        }
        apply(id, Property::AccessibleName);
        apply(id, Property::ToolTip);
    }
}

QString ControlAccessibility::nameOf(ControlId id) const {
    const Control& control = m_model.get(id);
    if (!control.accessibleName.empty())
        return toQString(control.accessibleName);
    const QString caption = toQString(control.caption);
    return control.accessLetters ? withoutAccessMarks(caption) : caption;
}

void ControlAccessibility::apply(ControlId id, Property property) {
    QWidget* widget = m_binding.widget(id);
    if (!widget || id == 0)
        return;
    const Control& control = m_model.get(id);
    if (property == Property::AccessibleName) {
        // The standard widgets answer from their own name; the painted ones ask nameOf.
        const QString name = toQString(control.accessibleName);
        if (widget->accessibleName() != name)
            widget->setAccessibleName(name);
    } else if (property == Property::ToolTip) {
        const QString tip = plainToolTip(control.toolTip);
        if (widget->toolTip() != tip)
            widget->setToolTip(tip);
    } else if (!QAccessible::isActive()) {
        return;
    } else if (property == Property::Caption && control.accessibleName.empty() && roleOf(control)) {
        // A painted control named by its caption tells the screen reader when the caption changes.
        QAccessibleEvent event(widget, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    } else if (property == Property::Value && control.role == Role::RadioButton) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(widget, changed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace dayscape::qt
