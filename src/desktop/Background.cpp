#include "desktop/Background.h"

#include "core/Ascii.h"

#include <chrono>
#include <filesystem>
#include <random>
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

} // namespace

void PickBackground(ControlModel& model, PictureLoader& pictures, const std::string& imageDir) {
    std::string folder = imageDir;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    std::vector<std::string> names = candidates(folder);
    ControlRef image = model("I_cal");
    const int widthPx = image->width / TwipsPerPixel;
    const int heightPx = image->height / TwipsPerPixel;

    // Each candidate has the same chance; one that cannot be read gives way to another drawn from
    // the rest, until one loads or none is left.
    std::mt19937 generator = freshGenerator();
    while (!names.empty()) {
        std::uniform_int_distribution<std::size_t> pick(0, names.size() - 1);
        const std::size_t chosen = pick(generator);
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
