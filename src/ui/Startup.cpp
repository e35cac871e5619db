#include "ui/Handlers.h"
#include "ui/MainWindow.h"

namespace dayscape {

// FIXME: start-up sequence not built yet.
void Form_Load(MainWindow&) {}
void Form_Paint(MainWindow&) {}
void Form_Help(MainWindow&) {}

} // namespace dayscape
