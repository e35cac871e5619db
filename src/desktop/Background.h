// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The background picture chosen at random from the picture folder at each start.

#include "platform/ControlModel.h"
#include "platform/Pictures.h"
#include "platform/Random.h"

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

} // namespace dayscape
