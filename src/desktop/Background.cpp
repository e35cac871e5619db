#include "desktop/Background.h"

#include "core/Ascii.h"
#include "core/Controls.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace dayscape {

namespace {

constexpr int TwipsPerPixel = 15;

bool hasBitmapExtension(const std::string& name) { return ascii::lower(name).ends_with(".bmp"); }

// The names of the regular files of the folder that end in ".bmp" in any case. A folder that is
// missing or cannot be read simply has none; nothing here throws.
std::vector<std::string> candidates(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        std::error_code statusError;
        if (hasBitmapExtension(name) && it->is_regular_file(statusError))
            names.push_back(std::move(name));
    }
    return names;
}

} // namespace

void PickBackground(ControlModel& model, PictureLoader& pictures, RandomSource& random, const std::string& imageDir) {
    std::string folder = imageDir;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    std::vector<std::string> names = candidates(folder);
    ControlRef image = model(controls::I_cal);
    const int widthPx = image->width / TwipsPerPixel;
    const int heightPx = image->height / TwipsPerPixel;

    // Each candidate has the same chance; one that cannot be read gives way to another drawn from
    // the rest, until one loads or none is left.
    while (!names.empty()) {
        const std::size_t chosen = random.below(names.size());
        const std::string path = folder + names[chosen];
        if (pictures.load(path, widthPx, heightPx)) {
            image.setPicture("file:" + path);
            return;
        }
        names[chosen] = std::move(names.back());
        names.pop_back();
    }
    if (!image->picture.empty())
        image.setPicture("");
}

} // namespace dayscape
