// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One handler per user event of the main window, named after its control and event.

namespace dayscape {

class MainWindow;

// Start-up and repaint.
// Starts choosing and decoding the background picture on a thread of its own, before the load
// handler, which then leaves the picture to FinishBackgroundReadAhead: a big photo decodes while
// the window is made and first drawn.
void StartBackgroundReadAhead(MainWindow& window);
// Whether the picture is still being decoded.
bool BackgroundReadAheadPending(const MainWindow& window);
// Shows the picture chosen ahead, once the load handler has run; does nothing when none was started.
void FinishBackgroundReadAhead(MainWindow& window);
void Form_Load(MainWindow& window);
void Form_Paint(MainWindow& window);
void Form_Help(MainWindow& window);
// The clock's check: on a new day today's mark moves, and a view of today's period follows it.
void Form_ClockTick(MainWindow& window);
// Quit and the other ways of closing.
void B_quit_Click(MainWindow& window);
void Form_Unload(MainWindow& window);
// Exports the wallpaper as the quit command would, without writing the quit's settings or ending.
void RefreshWallpaper(MainWindow& window);
// Navigation.
void I_back_Click(MainWindow& window);
void I_next_Click(MainWindow& window);
void I_backYear_Click(MainWindow& window);
void I_nextYear_Click(MainWindow& window);
void SV_month_Change(MainWindow& window);
void SV_year_Change(MainWindow& window);
// Options panel.
void B_opt_Click(MainWindow& window);
void B_ok_options_Click(MainWindow& window);
void B_esc_options_Click(MainWindow& window);
// About box.
void B_about_Click(MainWindow& window);
// Appointment editor.
void PC3D_number_Click(MainWindow& window, int index);
void PC3D_hRV_Click(MainWindow& window, int index);
void PC3D_color_Click(MainWindow& window, int index);
void B_ok_Click(MainWindow& window);
void B_esc_Click(MainWindow& window);
// The note field's text changed by typing.
void T_rv_Change(MainWindow& window);
// The settings file changed on disk (another instance, a sync tool, an editor): the view shows the
// notes it holds now; an open editor keeps what the user typed and chose.
void NotesFile_Change(MainWindow& window);

} // namespace dayscape
