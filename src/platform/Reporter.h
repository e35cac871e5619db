// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Telling the user about a problem the program works around, such as a settings file it cannot save.

#include <string>

namespace dayscape {

class Reporter {
public:
    virtual ~Reporter() = default;
    // Tells the line once: the same line told again in the same run is not repeated, so a read-only
    // folder does not say the same at every save.
    virtual void tellOnce(const std::string& line) = 0;
};

} // namespace dayscape
