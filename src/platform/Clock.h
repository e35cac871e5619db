#pragma once
// The system clock, passed in so that tests can fix "today".

#include "core/Types.h"

namespace dayscape {

class Clock {
public:
    virtual ~Clock() = default;
    // Today's local date.
    virtual Date today() const = 0;
};

// The real clock: the local date of the system time.
class SystemClock final : public Clock {
public:
    Date today() const override;
};

} // namespace dayscape
