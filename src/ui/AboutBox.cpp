#include "ui/Handlers.h"
#include "ui/MainWindow.h"

namespace dayscape {

// FIXME: about box not built yet.
void B_about_Click(MainWindow&) {}

} // namespace dayscape
