// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole of a file, a pipe or a device read up to a limit: /dev/zero or an endless pipe is refused
// once the limit is passed instead of filling the memory.

#include <cstddef>
#include <optional>
#include <string>

namespace dayscape {

// The bytes of path, or nothing with error saying why (the system's reason, or that it holds more
// than limit bytes).
std::optional<std::string> ReadAtMost(const std::string& path, std::size_t limit, std::string& error);

} // namespace dayscape
