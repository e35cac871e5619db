// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys of the logic in Qt's terms.

#include "platform/Events.h"

#include <QKeyEvent>

namespace dayscape::qt {

// The key and modifiers of a key press; Key::None for a key the logic gives no meaning.
KeyChord chordOf(const QKeyEvent& event);

} // namespace dayscape::qt
