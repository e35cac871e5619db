// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace dayscape {

void preferHugePages(const void* begin, std::size_t size) {
    constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;
    // Smaller buffers would gain little, and rounding to a huge page could cost more than they hold.
    if (size < 4 * HugePage)
        return;
    const auto from = (reinterpret_cast<std::uintptr_t>(begin) + HugePage - 1) & ~(HugePage - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(begin) + size) & ~(HugePage - 1);
    // Only advice: where the kernel has no huge pages to give, the memory works as before.
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

} // namespace dayscape
