// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/SystemClock.h"

#include <ctime>

namespace dayscape {

// Breaks the current time into local calendar fields; tm counts years from 1900 and months from 0,
// hence the offsets.
Date SystemClock::today() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace dayscape
