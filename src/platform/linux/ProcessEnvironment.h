// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The environment of this process, as the Environment service.

#include "platform/Environment.h"

namespace dayscape {

std::optional<std::string> ProcessEnvironment(const char* name);

} // namespace dayscape
