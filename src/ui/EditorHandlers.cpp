#include "ui/Handlers.h"
#include "ui/MainWindow.h"

namespace dayscape {

// FIXME: appointment editor not built yet.
void PC3D_number_Click(MainWindow&, int) {}
void PC3D_hRV_Click(MainWindow&, int) {}
void PC3D_color_Click(MainWindow&, int) {}
void B_ok_Click(MainWindow&) {}
void B_esc_Click(MainWindow&) {}
void T_rv_Change(MainWindow&) {}

} // namespace dayscape
