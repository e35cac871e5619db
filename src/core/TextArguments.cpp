// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextArguments.h"

#include <vector>

namespace dayscape {

// A '%' without a digit from 1 to 9 after it is copied as it stands, so "100%" and "%0" come
// through unchanged. Inserted values are not scanned again.
std::string WithArguments(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    const std::vector<std::string_view> values(arguments);
    std::string out;
    out.reserve(pattern.size() + 64);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < values.size())
                out += values[index];
            // Skips the digit too; only one counts, so "%12" is %1 followed by "2".
            ++i;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

} // namespace dayscape
