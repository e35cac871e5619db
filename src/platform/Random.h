// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A source of random picks, passed in so that a test can replay one.

#include <cstddef>

namespace dayscape {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number from 0 to count - 1, each as likely as the others; count must be above 0.
    virtual std::size_t below(std::size_t count) = 0;
};

} // namespace dayscape
