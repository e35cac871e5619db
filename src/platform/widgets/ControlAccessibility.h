// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What screen readers and tooltips get of the controls: each widget's accessible name, role and
// state, and its tooltip, as the control records say, kept in step with every change.

#include "platform/ControlModel.h"

#include <QObject>

#include <vector>

namespace dayscape::qt {

class ControlBinding;

// No Q_OBJECT: it declares no signals, and moc cannot read the C++20 headers of the model.
class ControlAccessibility final : public QObject {
public:
    // The binding and its model must outlive this object.
    explicit ControlAccessibility(ControlBinding& binding);
    ~ControlAccessibility() override;
    ControlAccessibility(const ControlAccessibility&) = delete;
    ControlAccessibility& operator=(const ControlAccessibility&) = delete;

    ControlModel& model() const { return m_model; }
    // The name a screen reader says: the record's accessible name, else the caption as shown.
    QString nameOf(ControlId id) const;

private:
    void attach(const std::vector<ControlId>& made);
    void apply(ControlId id, Property property);

    ControlBinding& m_binding;
    ControlModel& m_model;
    int m_subscription = 0;
};

} // namespace dayscape::qt
