// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Character-wise helpers for UTF-8 text: lengths and cuts count characters, never bytes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dayscape::utf8 {

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isValid(std::string_view text);
// Number of characters (code points) of valid UTF-8 text.
std::size_t length(std::string_view text);
// The first `count` characters; the whole text when it is shorter. Never splits a character.
std::string left(std::string_view text, std::size_t count);
// Windows-1252 bytes turned into UTF-8.
std::string fromWindows1252(std::string_view bytes);
// Valid UTF-8 text as Windows-1252 bytes, the exact reverse of fromWindows1252; nothing when a
// character has no place in Windows-1252.
std::optional<std::string> toWindows1252(std::string_view text);

} // namespace dayscape::utf8
