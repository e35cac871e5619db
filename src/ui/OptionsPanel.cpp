#include "ui/Handlers.h"
#include "ui/MainWindow.h"

namespace dayscape {

// FIXME: options panel not built yet.
void B_opt_Click(MainWindow&) {}
void B_ok_options_Click(MainWindow&) {}
void B_esc_options_Click(MainWindow&) {}

} // namespace dayscape
