// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/StandardErrorReporter.h"

#include <cstdio>

namespace dayscape {

// Prints a line only when the set newly takes it in; one lock covers both the insertion and the
// printing.
void StandardErrorReporter::tellOnce(const std::string& line) {
    std::lock_guard lock(m_guard);
    if (m_told.insert(line).second)
        std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace dayscape
