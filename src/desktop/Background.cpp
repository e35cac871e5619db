// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/Background.h"

#include "core/Controls.h"
#include "core/Folder.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace dayscape {

namespace {

constexpr int TwipsPerPixel = 15;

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

// Each candidate has the same chance; one that cannot be read gives way to another drawn from the
// rest, until one loads, none is left or MaxPictureTries have failed. The key of the loaded picture,
// "" when none loaded.
std::string pickFrom(const std::string& folder, PictureLoader& pictures, RandomSource& random, int widthPx,
                     int heightPx) {
    std::vector<std::string> names = candidates(folder, pictures);
    for (int tries = 0; tries < MaxPictureTries && !names.empty(); ++tries) {
        const std::size_t chosen = random.below(names.size());
        const std::string path = folder + names[chosen];
        if (pictures.load(path, widthPx, heightPx))
            return "file:" + path;
        names[chosen] = std::move(names.back());
        names.pop_back();
    }
    return {};
}

// A picture of the folder, else one of the program's own; "" when neither has one that loads.
std::string pickAny(const std::string& imageDir, const std::string& builtInDir, PictureLoader& pictures,
                    RandomSource& random, int widthPx, int heightPx) {
    std::string picture = pickFrom(WithSeparator(imageDir), pictures, random, widthPx, heightPx);
    if (picture.empty())
        picture = pickFrom(WithSeparator(builtInDir), pictures, random, widthPx, heightPx);
    return picture;
}

int widthPxOf(const ControlModel& model) { return model.get(controls::I_cal).width / TwipsPerPixel; }
int heightPxOf(const ControlModel& model) { return model.get(controls::I_cal).height / TwipsPerPixel; }

void show(ControlModel& model, const std::string& picture) {
    ControlRef image = model(controls::I_cal);
    if (!picture.empty() || !image->picture.empty())
        image.setPicture(picture);
}

} // namespace

void PickBackground(ControlModel& model, PictureLoader& pictures, RandomSource& random, const std::string& imageDir,
                    const std::string& builtInDir) {
    show(model, pickAny(imageDir, builtInDir, pictures, random, widthPxOf(model), heightPxOf(model)));
}

BackgroundReadAhead::BackgroundReadAhead(const ControlModel& model, PictureLoader& pictures, RandomSource& random,
                                         std::string imageDir, std::string builtInDir)
    : m_pictures(pictures), m_random(random), m_imageDir(std::move(imageDir)), m_builtInDir(std::move(builtInDir)),
      m_widthPx(widthPxOf(model)), m_heightPx(heightPxOf(model)) {
    // Where no thread can be started the pick is made when it is finished, as without a read-ahead.
    m_picture = std::async(std::launch::async | std::launch::deferred, [this] {
        return pickAny(m_imageDir, m_builtInDir, m_pictures, m_random, m_widthPx, m_heightPx);
    });
}

bool BackgroundReadAhead::done() const {
    return m_picture.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void BackgroundReadAhead::finish(ControlModel& model, const std::string& imageDir, const std::string& builtInDir) {
    std::string picture = m_picture.get();
    if (imageDir != m_imageDir || builtInDir != m_builtInDir || widthPxOf(model) != m_widthPx ||
        heightPxOf(model) != m_heightPx)
        picture = pickAny(imageDir, builtInDir, m_pictures, m_random, widthPxOf(model), heightPxOf(model));
    show(model, picture);
}

} // namespace dayscape
