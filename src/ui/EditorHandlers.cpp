// SPDX-License-Identifier: GPL-3.0-or-later
#include "appointments/Editor.h"
#include "ui/Handlers.h"
#include "ui/MainWindow.h"
#include "ui/UnsavedMessage.h"
#include "ui/WindowSync.h"

namespace dayscape {

// The index says which cell was clicked. Like the other handlers here, this one takes a new view
// from the window for each event and keeps nothing between calls.
void PC3D_number_Click(MainWindow& window, int index) {
    ViewContext view = window.view();
    OpenEditorFromCell(view, index);
}

void PC3D_hRV_Click(MainWindow& window, int index) {
    ViewContext view = window.view();
    OpenEditorFromWeekRow(view, index);
}

void PC3D_color_Click(MainWindow& window, int index) {
    ViewContext view = window.view();
    ChooseNoteColour(view, index);
}

void B_ok_Click(MainWindow& window) {
    ViewContext view = window.view();
    // A sync follows only a note that was really saved; on failure the user is told, with the
    // settings file named.
    if (SaveNote(view, window.store))
        SyncAfterSave(window);
    else
        TellUnsaved(window, Unsaved::Note, window.state.settingsFile());
}

void B_esc_Click(MainWindow& window) {
    ViewContext view = window.view();
    CancelNote(view);
}

void T_rv_Change(MainWindow& window) {
    ViewContext view = window.view();
    LimitNoteText(view);
}

} // namespace dayscape
