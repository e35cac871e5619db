#pragma once
// The keys of the logic in Qt's terms, both ways.

#include "platform/Events.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QList>

namespace dayscape::qt {

// The key and modifiers of a key press; Key::None for a key the logic gives no meaning.
KeyChord chordOf(const QKeyEvent& event);
// The key sequences that stand for a chord: Enter is both the main key and the keypad's.
QList<QKeySequence> sequencesOf(KeyChord chord);

} // namespace dayscape::qt
