// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A calendar date as three plain integers; there is no date object at the interfaces.

#include <compare>

namespace dayscape {

struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    auto operator<=>(const Date&) const = default;
};

} // namespace dayscape
