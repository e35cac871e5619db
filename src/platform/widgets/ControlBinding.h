// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window layer of a control model: one real widget per control record, kept in step with every
// change of the model, and the widgets' events reported to an event sink by control name and index.

#include "platform/ControlModel.h"
#include "platform/Events.h"
#include "platform/pictures/PictureSource.h"
#include "platform/widgets/ControlAdapter.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace dayscape::qt {

class QtPictureLoader;

// No Q_OBJECT: it declares no signals, and moc cannot read the C++20 headers of the model.
class ControlBinding final : public QObject {
public:
    // Builds the widgets of the controls under form, the widget that stands for the model's form
    // (its client area); form takes the form's size, title and colours. A control's widget is made
    // when the control and its containers are first all visible, and kept from then on. The model,
    // the sink and the loader must outlive the binding; the widgets it makes under form go with it.
    ControlBinding(ControlModel& model, EventSink& sink, QWidget& form, const QtPictureLoader* pictures = nullptr);
    ~ControlBinding() override;
    ControlBinding(const ControlBinding&) = delete;
    ControlBinding& operator=(const ControlBinding&) = delete;

    // The widget of a control, null while the control has never been shown; the form widget for id 0.
    QWidget* widget(ControlId id) const;
    QWidget* widget(std::string_view name, int index = -1) const;
    ControlModel& model() const { return m_model; }

    // Reports an event of the form (load, paint, unload, help).
    void reportFormEvent(EventKind kind);
    // Called after each batch of widgets made for controls shown for the first time, with their
    // ids, once the widgets follow their records and the focus order is set again.
    using WidgetsMade = std::function<void(const std::vector<ControlId>&)>;
    void onWidgetsMade(WidgetsMade listener) { m_widgetsMade.push_back(std::move(listener)); }
    // Once off, no event reaches the sink any more: the program is ending.
    void setReporting(bool on) { m_reporting = on; }

    // The property under which each widget carries its control's array index (-1 outside arrays);
    // the object name is the control's name.
    static constexpr const char* IndexProperty = "controlIndex";

    // What the adapters use to talk back.
    const PictureSource& pictures() const { return m_pictures; }
    // Whether the model is being written into the widgets or a user's change into the model: the
    // widgets' own signals are then not the user's.
    bool applying() const { return m_applying > 0; }
    void report(ControlId id, EventKind kind);
    // Writes a user's change back into the model without echoing it to the widget.
    template <typename F> void writeBack(ControlId id, F&& change) {
        Applying guard(*this);
        const ControlId outer = m_writing;
        m_writing = id;
        change();
        m_writing = outer;
    }
    // Marks a stretch in which the binding itself changes the widgets.
    class Applying {
    public:
        explicit Applying(ControlBinding& binding) : m_depth(binding.m_applying) { ++m_depth; }
        ~Applying() { --m_depth; }
        Applying(const Applying&) = delete;
        Applying& operator=(const Applying&) = delete;

    private:
        int& m_depth;
    };

private:
    bool shownInForm(ControlId id) const;
    void makeShownWidgets();
    void applyOrder();
    void sync(ControlId id, Property property);
    void syncAll(ControlId id);

    ControlModel& m_model;
    EventSink& m_sink;
    PictureSource m_pictures;
    std::vector<std::unique_ptr<ControlAdapter>> m_adapters;
    std::vector<QPointer<QWidget>> m_widgets;
    int m_subscription = 0;
    int m_applying = 0;       // > 0 while the model is written into the widgets or the widgets into the model
    ControlId m_writing = -1; // the control whose user change is being written into the model
    int m_making = 0;         // > 0 while makeShownWidgets runs
    std::vector<WidgetsMade> m_widgetsMade;
    bool m_reporting = true;
};

} // namespace dayscape::qt
