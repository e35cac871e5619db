// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state owned by the main window for the whole run; handlers and views read and change it.

#include "core/Types.h"
#include "platform/Profile.h"

#include <string>

namespace dayscape {

struct MainState {
    // Globals of the run.
    int LanguageCode = 0;
    std::string SettingsDir; // configuration folder, ending in "/"

    // View state.
    std::string ViewMode;
    int ShownMonth = 0;
    int ShownYear = 0;
    int TodayYear = 0;
    int TodayMonth = 0;
    int TodayDay = 0;
    int FirstDayCol = 0;
    Date CheckedDay; // today as the last look at the clock saw it, to tell when a day has passed

    // Editing state.
    int SelectedCell = -1;
    int SelectedWeekCol = -1;
    int RvColorIndex = 0;

    // Keyboard state: the day of the monthly grid that holds the keyboard (0 when none has yet), and
    // the weekly row that does (-1 when none has yet).
    int KeyYear = 0;
    int KeyMonth = 0;
    int KeyDay = 0;
    int KeyRow = -1;
    int FocusBeforeOptions = -1; // the control that had the keyboard when the options panel opened

    // Options.
    int UsingWallPaper = 0; // 0 off, -1 on
    int Remind = 0;         // the reminder started by the session: 0 off, -1 on
    std::string ImageDir;   // ends in "/"
    std::string ModeBeforeOptions;

    // The settings file: SettingsDir + "Orbe.INI".
    std::string settingsFile() const { return SettingsDir + std::string(SettingsFileName); }
};

} // namespace dayscape
