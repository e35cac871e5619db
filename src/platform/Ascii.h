#pragma once
// ASCII case folding: the names and mode words Dayscape compares are plain ASCII, and folding only
// those letters leaves every other character of a value as it was.

#include <string>
#include <string_view>

namespace dayscape::ascii {

inline std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

inline std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

} // namespace dayscape::ascii
