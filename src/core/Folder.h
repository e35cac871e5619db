// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Folder names as the program joins file names to them.

#include <string>

namespace dayscape {

// The folder ending in "/", one added when it is missing; "" stays "", which the callers that allow
// it take as the current folder.
inline std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace dayscape
