// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts kept in several languages name their values by place (%1, %2...), since each language
// orders them its own way.

#include <initializer_list>
#include <string>
#include <string_view>

namespace dayscape {

// pattern with %1 to %9 replaced by the arguments in order; a %N beyond them is left out.
std::string WithArguments(std::string_view pattern, std::initializer_list<std::string_view> arguments);

} // namespace dayscape
