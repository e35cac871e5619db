// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/SystemRandom.h"

#include <chrono>

namespace dayscape {

namespace {

// Seeds a Mersenne Twister once, at construction, from one device word and both halves of the
// clock's count; later picks only draw from it.
std::mt19937 freshGenerator() {
    std::seed_seq::result_type device = 0;
    try {
        device = std::random_device{}();
    } catch (...) {
        // No entropy source: the clock alone seeds the generator.
    }
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seed{device, static_cast<std::seed_seq::result_type>(now),
                       static_cast<std::seed_seq::result_type>(static_cast<unsigned long long>(now) >> 32)};
    return std::mt19937(seed);
}

} // namespace

SystemRandom::SystemRandom() : m_generator(freshGenerator()) {}

std::size_t SystemRandom::below(std::size_t count) {
    // Both ends are included, so a count of 6 gives 0 to 5; count must be at least 1, since 0 - 1
    // wraps round.
    std::uniform_int_distribution<std::size_t> pick(0, count - 1);
    return pick(m_generator);
}

} // namespace dayscape
