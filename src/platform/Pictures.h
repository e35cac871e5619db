#pragma once
// Loading picture files for image controls.

#include <string>

namespace dayscape {

class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    // Decodes the picture file and keeps it, scaled once to widthPx x heightPx, for the window layer
    // to show under the key "file:" + path. Returns false (and keeps nothing) when the file cannot be
    // read as a picture.
    virtual bool load(const std::string& path, int widthPx, int heightPx) = 0;
};

} // namespace dayscape
