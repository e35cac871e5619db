// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowCommands.h"

#include "CommandLine.h"
#include "core/Language.h"
#include "core/Types.h"
#include "core/Utf8.h"
#include "core/Version.h"
#include "platform/caldav/CaldavNoteSync.h"
#include "platform/caldav/SyncFolder.h"
#include "platform/ical/IcalServerEvents.h"
#include "platform/linux/Directories.h"
#include "platform/linux/IniProfile.h"
#include "platform/linux/LinuxSystemInfo.h"
#include "platform/linux/ProcessEnvironment.h"
#include "platform/linux/StandardErrorReporter.h"
#include "platform/linux/SystemClock.h"
#include "platform/linux/SystemRandom.h"
#include "platform/pictures/BitmapFile.h"
#include "platform/pictures/QtPictureLoader.h"
#include "platform/session/DBusNotifier.h"
#include "platform/session/LinuxWallpaper.h"
#include "platform/session/XdgSessionStartup.h"
#include "platform/watchers/ClockTicks.h"
#include "platform/watchers/FileWatcher.h"
#include "platform/watchers/QtAlarm.h"
#include "platform/widgets/EditorKeys.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/QtDialogHost.h"
#include "platform/widgets/QtHelpViewer.h"
#include "platform/widgets/QtSyncDialog.h"
#include "platform/widgets/QtWindowHost.h"
#include "ui/Handlers.h"
#include "ui/MainWindow.h"
#include "ui/WindowSync.h"

#include <QApplication>
#include <QFileInfo>

#include <ctime>
#include <memory>
#include <optional>
#include <string>

#ifndef DAYSCAPE_DATA_DIR
#define DAYSCAPE_DATA_DIR "/usr/local/share/dayscape"
#endif

namespace dayscape {

namespace {

// The same for a folder taken from the environment (XDG_CONFIG_HOME, XDG_DATA_HOME, HOME) or made
// absolute from the current folder as for an argument: a name that is not UTF-8 is refused.
int refuseNonUtf8Folder(const char* what, const std::string& folder) {
    if (utf8::isValid(folder))
        return 0;
    return Fail(std::string("the ") + what + " folder '" + PrintableName(folder) +
                "' is not valid UTF-8 (check XDG_CONFIG_HOME, XDG_DATA_HOME, HOME and the current folder); "
                "Dayscape keeps its files only in folders named in UTF-8");
}

// The folder of the help files: found from where the program runs, so an installed copy finds them
// under any prefix.
std::string helpDirectory() {
    return HelpDirectory(QCoreApplication::applicationDirPath().toStdString(), DAYSCAPE_DATA_DIR,
                         HelpFileName(LANG_ENGLISH));
}

// The program's own landscapes: beside the program in a build tree, in ../share/dayscape once
// installed under any prefix, else the configured data folder.
std::string builtInPicturesDirectory() {
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& folder :
         {here + QStringLiteral("/pictures"), here + QStringLiteral("/../share/dayscape/pictures"),
          QStringLiteral(DAYSCAPE_DATA_DIR "/pictures")}) {
        if (QFileInfo(folder).isDir())
            return QFileInfo(folder).canonicalFilePath().toStdString() + "/";
    }
    return {};
}

// How the session starts this program again: its own full path, and the folders it was given when
// they are not the ones it would find by itself.
JobLaunch launchOf(const std::string& configDir, const std::string& dataDir) {
    return {QCoreApplication::applicationFilePath().toStdString(),
            configDir == ConfigDirectory(std::nullopt) ? std::string() : configDir,
            dataDir == DataDirectory(std::nullopt) ? std::string() : dataDir};
}

// The notes' sync of a window on the screen: the CalDAV client (each sync on a thread of its own, with
// its own profile service on the settings file), the alarm, the dialog and the notifications. The
// alarm and the dialog reach the window through its binding, which exists once the window is bound.
struct WindowSyncParts {
    WindowSyncParts(ProfileService& profile, const std::string& configDir, qt::QtWindowHost& host)
        : sync(
              profile, [configDir] { return std::make_unique<IniProfileService>(configDir); }, events,
              caldav::SyncStateFolder(),
              // The language the load handler will take, for the sync's messages.
              GetLanguageCode(profile, ProcessEnvironment)),
          alarm([&host] { host.binding()->reportFormEvent(EventKind::SyncDue); }),
          dialog(host.window(), [&host] { host.binding()->reportFormEvent(EventKind::SyncSettings); }) {}

    IcalServerEvents events{std::time(nullptr), "-//Dayscape//Dayscape " + std::string(Version) + "//EN"};
    caldav::CaldavNoteSync sync;
    qt::QtAlarm alarm;
    qt::QtSyncDialog dialog;
    qt::DBusNotifier notifier{QString::fromLatin1(ApplicationId.data(), qsizetype(ApplicationId.size()))};
    SyncServices services{sync, alarm, notifier, dialog};
};

// The window and every service it is made with, chosen here and nowhere else. It is made, bound and
// loaded, but not shown.
class WindowRun {
public:
    // unattended: a run that only makes a picture, which reaches no server.
    WindowRun(const std::string& configDir, const std::string& dataDir, bool unattended)
        : m_profile(configDir, m_reporter), m_pictures{qt::PictureCache(qt::DefaultPictureCacheFolder())},
          m_desktop(ProcessEnvironment), m_dialogs(&m_host.window(), &m_pictures), m_startup(ProcessEnvironment),
          m_unattended(unattended) {
        m_host.setCaptureListener(
            [this](const QImage& picture, const QString& bitmap) { m_desktop.pictureCaptured(picture, bitmap); });
        // A run that only makes a picture has no one to answer a message box: it says so on standard
        // error, and its exit status tells a script that something was not saved.
        m_dialogs.setUnattended(unattended);
        if (!unattended)
            m_sync.emplace(m_profile, configDir, m_host);
        m_window.emplace(Services{m_profile, m_clock, m_pictures, m_help, m_desktop, m_system, m_host, m_dialogs,
                                  m_random, helpDirectory(), dataDir, ProcessEnvironment, builtInPicturesDirectory(),
                                  &m_startup, &m_reporter, launchOf(configDir, dataDir),
                                  m_sync ? &m_sync->services : nullptr});
        // The picture decodes while the widgets are built and the load handler runs.
        StartBackgroundReadAhead(*m_window);
        m_host.bind(m_window->model, *m_window, &m_pictures);
        m_editorKeys.emplace(m_host.window(), m_window->model, *m_window);
        // The load handler places the window, so it runs before the window is shown.
        m_host.binding()->reportFormEvent(EventKind::Load);
        if (m_sync)
            m_sync->dialog.setEntryText(SyncDialogTextsIn(m_window->state.LanguageCode).entry);
    }

    MainWindow& window() { return *m_window; }
    qt::QtWindowHost& host() { return m_host; }

    // Runs what the first repaint of the window would run, for a picture: the pending work of the
    // load handler, then the paint handler (the yearly view draws its text there), then the
    // background. The window is never shown: the picture is drawn from the widgets themselves, and showing would paint
    // the whole window once more, into a buffer as large as the picture.
    void prepareForPicture() {
        m_host.processPendingEvents();
        m_host.binding()->reportFormEvent(EventKind::Paint);
        m_host.processPendingEvents();
        showBackground();
    }

    // Shows the background picture chosen while the window was made. While it still decodes, the
    // window is drawn once off the screen: the first drawing loads the fonts and glyphs, work the
    // first paint of the window or its picture then finds done.
    void showBackground() {
        if (BackgroundReadAheadPending(*m_window))
            (void)m_host.renderClientArea();
        FinishBackgroundReadAhead(*m_window);
        m_host.processPendingEvents();
    }

    // Unbinds the window; the exit status of a run without anyone watching is 1 when it told of a
    // failure on standard error, though the run itself went on.
    int finish(int status) {
        m_host.unbind();
        if (status == 0 && m_dialogs.told() > 0 && m_unattended)
            status = 1;
        return status;
    }

private:
    StandardErrorReporter m_reporter;
    IniProfileService m_profile;
    SystemClock m_clock;
    qt::QtPictureLoader m_pictures;
    qt::QtHelpViewer m_help;
    LinuxDesktopWallpaper m_desktop;
    LinuxSystemInfo m_system;
    qt::QtWindowHost m_host;
    SystemRandom m_random;
    qt::QtDialogHost m_dialogs;
    XdgSessionStartup m_startup;
    bool m_unattended;
    // Made before the window, whose services name it, and ended after it: its end waits for a
    // running sync's answer, whose result then goes nowhere.
    std::optional<WindowSyncParts> m_sync;
    std::optional<MainWindow> m_window;
    std::optional<qt::EditorKeys> m_editorKeys;
};

// Makes the window on the folders of the command line and runs the command on it; the folder whose
// name cannot be taken is refused first.
template <typename Run> int withWindow(const CommandLine& line, bool unattended, Run run) {
    const std::string configDir = ConfigDirectory(line.folder(Option::ConfigDir));
    // Neither folder is made here: the first settings write makes the configuration folder, and the
    // wallpaper export the data folder.
    const std::string dataDir = DataDirectory(line.folder(Option::DataDir));
    if (const int refused = refuseNonUtf8Folder("configuration", configDir))
        return refused;
    if (const int refused = refuseNonUtf8Folder("data", dataDir))
        return refused;
    qt::installFontSubstitutions();
    WindowRun window(configDir, dataDir, unattended);
    return window.finish(run(window));
}

} // namespace

int RunWindow(const CommandLine& line) {
    return withWindow(line, false, [](WindowRun& run) {
        // Another instance, a sync tool or an editor may change the notes while the window is open.
        MainWindow& window = run.window();
        const qt::FileWatcher notesFile(QString::fromStdString(window.state.settingsFile()),
                                        [&window] { NotesFile_Change(window); });
        run.showBackground();
        run.host().window().show();
        // A window left open overnight draws the new day.
        qt::QtWindowHost& host = run.host();
        qt::ClockTicks clockTicks([&host] { host.binding()->reportFormEvent(EventKind::ClockTick); });
        // The first sync runs while the window is on the screen.
        StartWindowSync(window);
        return QApplication::exec();
    });
}

int RunRender(const CommandLine& line) {
    const QString file = line.value(Option::Render);
    return withWindow(line, true, [&file](WindowRun& run) {
        run.prepareForPicture();
        if (!qt::savePicture(run.host().renderClientArea(), file))
            return Fail("cannot write '" + file.toStdString() + "'");
        return 0;
    });
}

int RunWallpaper(const CommandLine& line) {
    return withWindow(line, true, [](WindowRun& run) {
        run.prepareForPicture();
        // Told on standard error already; a script must not take it for done.
        return RefreshWallpaper(run.window()) ? 0 : 1;
    });
}

} // namespace dayscape
