#include "desktop/Background.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

namespace dayscape {

namespace {

constexpr int TwipsPerPixel = 15;

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The names of the regular files of the folder whose extension names a picture format this system
// decodes. A folder that is missing or cannot be read simply has none; nothing here throws.
std::vector<std::string> candidates(const std::string& folder, const PictureLoader& pictures) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    if (folder.empty())
        return names;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        const std::optional<PictureFormat> format = FormatOfName(name);
        std::error_code statusError;
        if (format && pictures.reads(*format) && it->is_regular_file(statusError))
            names.push_back(std::move(name));
    }
    return names;
}

// Seeded anew at each call, so that two starts in the same second still differ.
std::mt19937 freshGenerator() {
    std::seed_seq::result_type device = 0;
    try {
        device = std::random_device{}();
    } catch (...) {
        // No entropy source: the clock alone seeds the generator.
    }
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seed{device, static_cast<std::seed_seq::result_type>(now),
                       static_cast<std::seed_seq::result_type>(static_cast<unsigned long long>(now) >> 32)};
    return std::mt19937(seed);
}

// Each candidate has the same chance; one that cannot be read gives way to another drawn from the
// rest, until one loads, none is left or MaxPictureTries have failed. The key of the loaded picture,
// "" when none loaded.
std::string pickFrom(const std::string& folder, PictureLoader& pictures, int widthPx, int heightPx,
                     std::mt19937& generator) {
    std::vector<std::string> names = candidates(folder, pictures);
    for (int tries = 0; tries < MaxPictureTries && !names.empty(); ++tries) {
        std::uniform_int_distribution<std::size_t> pick(0, names.size() - 1);
        const std::size_t chosen = pick(generator);
        const std::string path = folder + names[chosen];
        if (pictures.load(path, widthPx, heightPx))
            return "file:" + path;
        names[chosen] = std::move(names.back());
        names.pop_back();
    }
    return {};
}

} // namespace

void PickBackground(ControlModel& model, PictureLoader& pictures, const std::string& imageDir,
                    const std::string& builtInDir) {
    ControlRef image = model("I_cal");
    const int widthPx = image->width / TwipsPerPixel;
    const int heightPx = image->height / TwipsPerPixel;
    std::mt19937 generator = freshGenerator();
    std::string picture = pickFrom(withSlash(imageDir), pictures, widthPx, heightPx, generator);
    if (picture.empty())
        picture = pickFrom(withSlash(builtInDir), pictures, widthPx, heightPx, generator);
    if (!picture.empty() || !image->picture.empty())
        image.setPicture(picture);
}

} // namespace dayscape
