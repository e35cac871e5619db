// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system clock, passed in so that tests can fix "today".

#include "platform/Date.h"

namespace dayscape {

class Clock {
public:
    virtual ~Clock() = default;
    // Today's local date.
    virtual Date today() const = 0;
};

} // namespace dayscape
