#include "ui/Handlers.h"
#include "ui/MainWindow.h"

namespace dayscape {

// FIXME: quit command not built yet.
void B_quit_Click(MainWindow& window) { window.services.window.endProgram(); }
void Form_Unload(MainWindow&) {}
void RefreshWallpaper(MainWindow&) {}

} // namespace dayscape
