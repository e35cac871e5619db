// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Picks from a generator seeded by the system's entropy source and the clock, so that two starts in
// the same second still differ.

#include "platform/Random.h"

#include <random>

namespace dayscape {

class SystemRandom final : public RandomSource {
public:
    SystemRandom();
    std::size_t below(std::size_t count) override;

private:
    std::mt19937 m_generator;
};

} // namespace dayscape
