#include "ui/Handlers.h"
#include "ui/MainWindow.h"

namespace dayscape {

// FIXME: navigation not built yet.
void I_back_Click(MainWindow&) {}
void I_next_Click(MainWindow&) {}
void I_backYear_Click(MainWindow&) {}
void I_nextYear_Click(MainWindow&) {}
void SV_month_Change(MainWindow&) {}
void SV_year_Change(MainWindow&) {}

} // namespace dayscape
