// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/ProcessEnvironment.h"

#include <cstdlib>

namespace dayscape {

// Looks the name up with getenv and copies the text; an unset variable gives nullopt, an empty one
// an empty string.
std::optional<std::string> ProcessEnvironment(const char* name) {
    if (const char* value = std::getenv(name))
        return std::string(value);
    return std::nullopt;
}

} // namespace dayscape
