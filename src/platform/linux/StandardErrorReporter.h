// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells the user on standard error, each distinct line once.

#include "platform/Reporter.h"

#include <mutex>
#include <set>
#include <string>

namespace dayscape {

class StandardErrorReporter final : public Reporter {
public:
    void tellOnce(const std::string& line) override;

private:
    std::mutex m_guard;
    std::set<std::string> m_told;
};

} // namespace dayscape
