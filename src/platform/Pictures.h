// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading picture files for image controls.

#include <optional>
#include <string>
#include <string_view>

namespace dayscape {

enum class PictureFormat { Bmp, Png, Jpeg, Webp };

// The format a file name's extension names, in any letter case: .bmp, .png, .jpg, .jpeg, .webp.
// Any other name is not a picture file.
std::optional<PictureFormat> FormatOfName(std::string_view name);

class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    // Whether this system can decode the format at all.
    virtual bool reads(PictureFormat format) const = 0;
    // Decodes the picture file, only as the format its extension names, and keeps it, scaled once to
    // widthPx x heightPx, for the window layer to show under the key "file:" + path. Returns false
    // (and keeps nothing) when the file cannot be read whole as a picture of a sane size. May run on
    // a thread other than the one that shows the pictures, one load at a time.
    virtual bool load(const std::string& path, int widthPx, int heightPx) = 0;
};

} // namespace dayscape
