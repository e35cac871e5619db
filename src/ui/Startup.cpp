// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/DrawCal.h"
#include "core/Folder.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/Types.h"
#include "desktop/Background.h"
#include "ui/AccessibleTexts.h"
#include "ui/Handlers.h"
#include "ui/Keyboard.h"
#include "ui/MainWindow.h"
#include "ui/UnsavedMessage.h"
#include "ui/WindowPlacement.h"

namespace dayscape {

namespace {

// Changes only the controls that LanguageCaptions lists for the run's language, so LanguageCode
// has to be set before the call.
void setLanguageCaptions(MainWindow& window) {
    for (const CaptionChange& change : LanguageCaptions(window.state.LanguageCode))
        window.model(change.control).setCaption(std::string(change.caption));
}

// The picture folder the settings name, ending in "/"; "" when they name none.
std::string pictureDirectorySetting(const ProfileService& profile, const std::string& settingsFile) {
    const std::string dir = ReadSetting(profile, settingsFile, Setting::ImageDir);
    // An empty setting is returned as it is, so that both callers can test it with empty() and
    // fall back to the settings' own folder.
    return dir.empty() ? dir : WithSeparator(dir);
}

// Fills state.ImageDir, and needs SettingsDir set first because that folder is the fallback. The
// fallback is also written to the settings, so that a later start finds a folder named there. When
// the write fails the user is told, and the run goes on with the folder it has in the state.
void takePictureDirectory(MainWindow& window) {
    MainState& state = window.state;
    std::string dir = pictureDirectorySetting(window.services.profile, state.settingsFile());
    if (dir.empty()) {
        state.ImageDir = state.SettingsDir;
        if (!WriteSetting(window.services.profile, state.settingsFile(), Setting::ImageDir, state.ImageDir))
            TellUnsaved(window, Unsaved::Startup, state.settingsFile());
    } else {
        state.ImageDir = std::move(dir);
    }
}

void takeDates(MainWindow& window) {
    // One reading of the clock, so the four values always name the same day.
    const Date today = window.services.clock.today();
    MainState& state = window.state;
    // The shown period starts on today but is kept apart from it: choosing another month in the
    // options panel moves ShownMonth and ShownYear and leaves the Today values alone.
    state.ShownMonth = today.month;
    state.ShownYear = today.year;
    state.TodayYear = state.ShownYear;
    state.TodayMonth = state.ShownMonth;
    state.TodayDay = today.day;
    state.CheckedDay = today;
}

// A saved 0 means centred on that axis, which StartPosition works out from the frame's present
// size. With X at 0, a single screen 15360 twips wide starting at 0 and a frame 9600 wide, the
// left edge becomes 15360 / 2 - 9600 / 2 = 2880.
void placeWindow(MainWindow& window) {
    const ProfileService& profile = window.services.profile;
    const std::string file = window.state.settingsFile();
    const int x = NumberAtStart(ReadSetting(profile, file, Setting::X));
    const int y = NumberAtStart(ReadSetting(profile, file, Setting::Y));
    const TwipsRect frame = window.services.window.frame();
    const TwipsRect place = StartPosition(x, y, frame.width, frame.height, window.services.window.screen(),
                                          window.services.window.screens());
    window.services.window.moveTo(place.left, place.top);
}

} // namespace

// Has to run before Form_Load to be of use: the load handler picks a background itself unless it
// finds this object. The state holds no folders yet at that point, so they are worked out here
// from the profile service, and nothing is written to the settings.
void StartBackgroundReadAhead(MainWindow& window) {
    const Services& services = window.services;
    // The folder the load handler will take: the one the settings name, else the settings' own.
    const std::string settingsDir = SettingsDirFrom(services.profile.windowsDirectory());
    std::string imageDir = pictureDirectorySetting(services.profile, settingsDir + std::string(SettingsFileName));
    if (imageDir.empty())
        imageDir = settingsDir;
    window.backgroundReadAhead = std::make_unique<BackgroundReadAhead>(
        window.model, services.pictures, services.random, std::move(imageDir), services.builtInPicturesDir);
}

// False both when no read-ahead was started and when it is done but not yet taken over by
// FinishBackgroundReadAhead.
bool BackgroundReadAheadPending(const MainWindow& window) {
    return window.backgroundReadAhead && !window.backgroundReadAhead->done();
}

// Belongs after Form_Load, which sets the state.ImageDir that is handed over here. Without a
// read-ahead it does nothing, as Form_Load has then picked the background.
void FinishBackgroundReadAhead(MainWindow& window) {
    if (!window.backgroundReadAhead)
        return;
    window.backgroundReadAhead->finish(window.model, window.state.ImageDir, window.services.builtInPicturesDir);
    // Dropping the object makes a second call do nothing.
    window.backgroundReadAhead.reset();
}

// The order matters: the language comes before the captions and texts, the settings' folder before
// the picture folder, and the dates and the view mode before the first drawing, which uses them.
void Form_Load(MainWindow& window) {
    MainState& state = window.state;
    ProfileService& profile = window.services.profile;

    state.LanguageCode = GetLanguageCode(profile, window.services.environment);
    state.SettingsDir = SettingsDirFrom(profile.windowsDirectory());
    // The help file follows LanguageCode; MainWindow::helpFile names it when it is needed.
    setLanguageCaptions(window);
    SetFixedTexts(window.model, state.LanguageCode);
    takePictureDirectory(window);
    if (!window.backgroundReadAhead)
        PickBackground(window.model, window.services.pictures, window.services.random, state.ImageDir,
                       window.services.builtInPicturesDir);
    // -1 stands for no marked cell; NotesFile_Change tests for it before it hides a cell.
    state.SelectedCell = -1;
    state.RvColorIndex = 0;
    takeDates(window);

    state.ViewMode = ModeFromSetting(ReadSetting(profile, state.settingsFile(), Setting::Mode));
    // The yearly view is left to Form_Paint, which draws it at each repaint.
    if (state.ViewMode != MODE_YEARLY) {
        ViewContext view = window.view();
        DrawCal(view, state.ShownMonth, state.ShownYear);
    }
    // Both flags count as on when they are exactly -1, the value the options panel and the quit
    // handler compare them with.
    state.UsingWallPaper = FlagFromSetting(ReadSetting(profile, state.settingsFile(), Setting::UsingWallPaper));
    state.Remind = FlagFromSetting(ReadSetting(profile, state.settingsFile(), Setting::Remind));
    placeWindow(window);
    // The keyboard starts on today (the yearly view takes it at its first drawing).
    GiveCalendarTheKeyboard(window);
}

// The yearly view is text drawn on a picture, so every repaint draws it again.
void Form_Paint(MainWindow& window) {
    if (window.state.ViewMode == MODE_YEARLY) {
        ViewContext view = window.view();
        DrawCal(view, window.state.ShownMonth, window.state.ShownYear);
        // A negative focus means that no control has the keyboard. Without this test each repaint
        // would pull it away from the control in use.
        if (window.model.focused() < 0)
            GiveCalendarTheKeyboard(window);
    }
}

void Form_Help(MainWindow& window) { window.services.help.show(window.helpFile()); }

} // namespace dayscape
