// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the binding asks of each kind of control: make its widget, report its events and show one
// property of its record. One small adapter per kind, chosen by kind when the binding is built; each
// keeps its widget by its own type, so no cast is needed to reach it.

#include "platform/ControlModel.h"

#include <QWidget>

#include <memory>

namespace dayscape::qt {

class ControlBinding;

class ControlAdapter {
public:
    virtual ~ControlAdapter() = default;
    // Makes the control's widget under parent, which owns it.
    virtual QWidget* create(ControlBinding& binding, ControlId id, QWidget* parent) = 0;
    // Shows one property of the record; a property the kind does not have is left alone.
    void apply(ControlBinding& binding, ControlId id, Property property);

protected:
    // Where, whether and with which focus: the same for every kind but the form.
    virtual bool applyPlacement(QWidget& widget, ControlId id, const Control& control, Property property,
                                ControlId focused);
    virtual void applyOwn(ControlBinding& binding, ControlId id, const Control& control, Property property) = 0;
    virtual QWidget* widget() const = 0;
};

// One option of a frame is on: the others of the same frame go off, in the model too.
void TurnOffOtherOptions(ControlModel& model, ControlId on);

// The adapter of the form, which stands for the given widget (the window's client area).
std::unique_ptr<ControlAdapter> MakeFormAdapter(QWidget& form);
// The adapter of any other kind; throws std::logic_error for a second form.
std::unique_ptr<ControlAdapter> MakeAdapter(ControlKind kind);

} // namespace dayscape::qt
