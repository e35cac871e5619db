// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session/PortalResponse.h"

namespace dayscape {

// Stores the answer and its code before quitting the loop, so the waiter reads both.
void PortalResponse::onResponse(uint code, const QVariantMap&) {
    answered = true;
    response = code;
    m_loop.quit();
}

} // namespace dayscape
