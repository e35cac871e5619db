// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help viewer: shows the application's help file and closes it again.

#include <string>

namespace dayscape {

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Shows the help file (full path).
    virtual void show(const std::string& helpFile) = 0;
    // HELP_QUIT: closes the viewer if this program opened it; no effect otherwise.
    virtual void quit(const std::string& helpFile) = 0;
};

} // namespace dayscape
