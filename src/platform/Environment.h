// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process environment, passed in so that tests can preset it and nothing reads getenv behind
// the caller's back.

#include <functional>
#include <optional>
#include <string>

namespace dayscape {

// Looks up an environment variable; nothing when it is unset.
using Environment = std::function<std::optional<std::string>(const char* name)>;

// An environment without any variable.
inline std::optional<std::string> EmptyEnvironment(const char*) { return std::nullopt; }

} // namespace dayscape
