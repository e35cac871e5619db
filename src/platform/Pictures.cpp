#include "platform/Pictures.h"

#include "platform/Ascii.h"

#include <array>
#include <utility>

namespace dayscape {

namespace {

constexpr std::array<std::pair<std::string_view, PictureFormat>, 5> Extensions{{
    {".bmp", PictureFormat::Bmp},
    {".png", PictureFormat::Png},
    {".jpg", PictureFormat::Jpeg},
    {".jpeg", PictureFormat::Jpeg},
    {".webp", PictureFormat::Webp},
}};

} // namespace

std::optional<PictureFormat> FormatOfName(std::string_view name) {
    const std::string lower = ascii::lower(name);
    for (const auto& [extension, format] : Extensions) {
        if (lower.ends_with(extension))
            return format;
    }
    return std::nullopt;
}

} // namespace dayscape
