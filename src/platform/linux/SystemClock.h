// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real clock: the local date of the system time.

#include "platform/Clock.h"

namespace dayscape {

class SystemClock final : public Clock {
public:
    Date today() const override;
};

} // namespace dayscape
