#include "desktop/Background.h"

namespace dayscape {

// FIXME: background picture not built yet.
void PickBackground(ControlModel&, PictureLoader&, const std::string&) {}

} // namespace dayscape
