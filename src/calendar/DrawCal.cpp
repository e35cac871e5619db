#include "calendar/DrawCal.h"

namespace dayscape {

// FIXME: views not built yet.
void DrawCal(ViewContext&, int, int) {}
void ClearCal(ViewContext&) {}

} // namespace dayscape
