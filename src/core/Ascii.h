// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ASCII case folding: the names and mode words Dayscape compares are plain ASCII, and folding only
// those letters leaves every other character of a value as it was.

#include <string>
#include <string_view>

namespace dayscape::ascii {

constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = upper(c);
    return out;
}

inline std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = lower(c);
    return out;
}

} // namespace dayscape::ascii
