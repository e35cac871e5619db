/*
 * Turns the shortcut table into QShortcut objects, one set per distinct chord, and sends a Click
 * to the sink for the first row whose control is visible and enabled. The constructor looks up the
 * controls, creates the shortcuts, subscribes to the model and then calls follow(). That enables a
 * shortcut only while target() finds a row for its chord, and it runs again at each change of
 * visibility or enabling. The row is chosen anew at each key press, so one key can serve several
 * controls.
 */
#include "platform/qt/WindowKeys.h"

#include "platform/qt/KeyNames.h"

#include <QShortcut>

#include <algorithm>
#include <string>

namespace dayscape::qt {

WindowKeys::WindowKeys(QWidget& window, ControlModel& model, EventSink& sink, std::span<const Shortcut> shortcuts)
    : m_model(model), m_shortcuts(shortcuts) {
    std::vector<KeyChord> chords;
    for (const Shortcut& row : shortcuts) {
        // Done for every row, repeated chords included, because target() uses one index for both
        // m_shortcuts and m_targets.
        m_targets.push_back(model.id(row.control, row.index));
        if (std::find(chords.begin(), chords.end(), row.chord) == chords.end())
            chords.push_back(row.chord);
    }
    // One shortcut per key: two enabled shortcuts on the same key would cancel each other out.
    for (const KeyChord chord : chords) {
        for (const QKeySequence& sequence : sequencesOf(chord)) {
            auto* shortcut = new QShortcut(sequence, &window);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            shortcut->setAutoRepeat(false);
            connect(shortcut, &QShortcut::activated, this, [this, &sink, chord] {
                if (const Shortcut* row = target(chord))
                    sink.handle(ControlEvent{std::string(row->control), row->index, EventKind::Click});
            });
            m_bindings.push_back({chord, shortcut});
        }
    }
    m_subscription = m_model.subscribe([this](ControlId, Property property) {
        if (property == Property::Visible || property == Property::Enabled)
            follow();
    });
    // The subscription reports later changes only; this sets the starting state.
    follow();
}

WindowKeys::~WindowKeys() {
    // The callback holds this object, so it must be gone before the members are.
    m_model.unsubscribe(m_subscription);
    for (const Binding& binding : m_bindings)
        delete binding.shortcut.data();
}

const Shortcut* WindowKeys::target(KeyChord chord) const {
    for (std::size_t i = 0; i < m_shortcuts.size(); ++i) {
        if (m_shortcuts[i].chord != chord)
            continue;
        const ControlId id = m_targets[i];
        if (m_model.isEffectivelyVisible(id) && m_model.isEffectivelyEnabled(id))
            return &m_shortcuts[i];
    }
    return nullptr;
}

void WindowKeys::follow() {
    for (const Binding& binding : m_bindings) {
        // Null once the window has been destroyed and taken its shortcuts along.
        if (binding.shortcut)
            binding.shortcut->setEnabled(target(binding.chord) != nullptr);
    }
}

} // namespace dayscape::qt
