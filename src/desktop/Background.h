#pragma once
// The background picture chosen at random from the picture folder at each start.

#include "platform/ControlModel.h"
#include "platform/Pictures.h"
#include "platform/Random.h"

#include <string>

namespace dayscape {

// Loads a chosen at random *.bmp (any case) of imageDir into I_cal; tries the others when the chosen
// one cannot be read, and leaves I_cal without a picture when none can.
void PickBackground(ControlModel& model, PictureLoader& pictures, RandomSource& random, const std::string& imageDir);

} // namespace dayscape
