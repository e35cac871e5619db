// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The background picture chosen at random from the picture folder at each start.

#include "platform/ControlModel.h"
#include "platform/Pictures.h"
#include "platform/Random.h"

#include <future>
#include <string>

namespace dayscape {

// How many pictures of a folder are tried at most: a folder full of broken files must not hold up
// the start.
constexpr int MaxPictureTries = 8;

// Loads a picture file of imageDir chosen at random (.bmp in any case, .png, .jpg, .jpeg, .webp, as
// far as this system decodes them) into I_cal; tries others when the chosen one cannot be read. When
// none of the folder loads, one of the program's own pictures in builtInDir is chosen the same way;
// when none of those loads either, I_cal is left without a picture.
void PickBackground(ControlModel& model, PictureLoader& pictures, RandomSource& random, const std::string& imageDir,
                    const std::string& builtInDir = {});

// The choice of PickBackground made on a thread of its own, so that a big picture decodes while the
// window is made and drawn. Until it is finished, the loader's load and the random source belong to
// that thread: nothing else may use them. The random source draws as PickBackground's would, so the
// picture shown is the one a pick without it would show.
class BackgroundReadAhead {
public:
    BackgroundReadAhead(const ControlModel& model, PictureLoader& pictures, RandomSource& random, std::string imageDir,
                        std::string builtInDir);
    BackgroundReadAhead(const BackgroundReadAhead&) = delete;
    BackgroundReadAhead& operator=(const BackgroundReadAhead&) = delete;
    // Waits for the thread: the loader and the random source outlive it.
    ~BackgroundReadAhead() = default;

    // Whether the choice is made, so that finish would not wait.
    bool done() const;
    // Waits for the choice and gives it to I_cal, as PickBackground would with these folders. A choice
    // made for other folders or another size of I_cal gives way to a pick made here and now.
    void finish(ControlModel& model, const std::string& imageDir, const std::string& builtInDir);

private:
    PictureLoader& m_pictures;
    RandomSource& m_random;
    std::string m_imageDir;
    std::string m_builtInDir;
    int m_widthPx;
    int m_heightPx;
    std::future<std::string> m_picture;
};

} // namespace dayscape
