// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Pictures.h"

#include <array>
#include <utility>

namespace dayscape {

namespace {

// Tells a picture's format from the end of its file name alone, without opening the file:
// FormatOfName tries each row and endsWithFolded compares it, so extensions must stay lower case
// here.
constexpr std::array<std::pair<std::string_view, PictureFormat>, 5> Extensions{{
    {".bmp", PictureFormat::Bmp},
    {".png", PictureFormat::Png},
    {".jpg", PictureFormat::Jpeg},
    {".jpeg", PictureFormat::Jpeg},
    {".webp", PictureFormat::Webp},
}};

// Whether name ends in extension (lower case) in any letter case; only ASCII letters fold.
bool endsWithFolded(std::string_view name, std::string_view extension) {
    // A shorter name would make the subtraction below wrap round, and substr would throw
    // std::out_of_range.
    if (name.size() < extension.size())
        return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        // Folds only the name's side: "A.JPG" has the tail ".JPG", which matches as ".jpg".
        const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? char(tail[i] - 'A' + 'a') : tail[i];
        if (c != extension[i])
            return false;
    }
    return true;
}

} // namespace

std::optional<PictureFormat> FormatOfName(std::string_view name) {
    // No extension is the ending of another, so the order of the rows does not matter.
    for (const auto& [extension, format] : Extensions) {
        if (endsWithFolded(name, extension))
            return format;
    }
    return std::nullopt;
}

} // namespace dayscape
