// SPDX-License-Identifier: GPL-3.0-or-later
// Dayscape: the calendar window, or one picture of it for a file or the desktop.

#include "NoteCommandLine.h"
#include "SyncCommand.h"
#include "core/Language.h"
#include "core/Types.h"
#include "core/Utf8.h"
#include "core/Version.h"
#include "platform/linux/Directories.h"
#include "platform/linux/IniProfile.h"
#include "platform/linux/LinuxSystemInfo.h"
#include "platform/linux/ProcessEnvironment.h"
#include "platform/linux/StandardErrorReporter.h"
#include "platform/linux/SystemClock.h"
#include "platform/linux/SystemRandom.h"
#include "platform/qt/BitmapFile.h"
#include "platform/qt/ClockTicks.h"
#include "platform/qt/EditorKeys.h"
#include "platform/qt/FileWatcher.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/LinuxWallpaper.h"
#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtHelpViewer.h"
#include "platform/qt/QtPictureLoader.h"
#include "platform/qt/QtWindowHost.h"
#include "ui/Handlers.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QImageWriter>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#ifndef DAYSCAPE_DATA_DIR
#define DAYSCAPE_DATA_DIR "/usr/local/share/dayscape"
#endif

using namespace dayscape;

namespace {

constexpr const char* Program = "dayscape";

bool hasArgument(int argc, char** argv, const char* option) {
    const std::size_t length = std::strlen(option);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0 || (std::strncmp(argv[i], option, length) == 0 && argv[i][length] == '='))
            return true;
    }
    return false;
}

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

int fail(const QString& message, int code = 1) {
    std::fprintf(stderr, "%s: %s\n", Program, qPrintable(message));
    return code;
}

// The option an argument belongs to, for a message: its own name, or the option before its value.
std::string optionOf(char** argv, int index) {
    const std::string_view argument = argv[index];
    if (argument.rfind("--", 0) == 0)
        return std::string(argument.substr(0, argument.find('=')));
    if (index > 1 && std::string_view(argv[index - 1]).rfind("--", 0) == 0)
        return argv[index - 1];
    return "an argument";
}

// Qt reads the command line as UTF-8 and turns any other byte into U+FFFD: a folder named in another
// encoding would silently become a new folder of another name. Such a name is refused instead.
int refuseNonUtf8Arguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!utf8::isValid(argv[i]))
            return fail(
                QStringLiteral("%1: '%2' is not valid UTF-8; Dayscape takes file and folder names in UTF-8 only")
                    .arg(QString::fromStdString(optionOf(argv, i)), QString::fromStdString(PrintableName(argv[i]))),
                2);
    }
    return 0;
}

// The same for a folder taken from the environment (XDG_CONFIG_HOME, XDG_DATA_HOME, HOME) or made
// absolute from the current folder.
int refuseNonUtf8Folder(const char* what, const std::string& folder) {
    if (utf8::isValid(folder))
        return 0;
    return fail(QStringLiteral("the %1 folder '%2' is not valid UTF-8 (check XDG_CONFIG_HOME, XDG_DATA_HOME, "
                               "HOME and the current folder); Dayscape keeps its files only in folders named in UTF-8")
                    .arg(QLatin1String(what), QString::fromStdString(PrintableName(folder))));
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

// Runs what the first repaint of the window would run, for a picture: the pending work of the load
// handler, then the paint handler (the yearly view draws its text there). The window is never
// shown: the picture is drawn from the widgets themselves, and showing would paint the whole window
// once more, into a buffer as large as the picture.
void prepareForPicture(qt::QtWindowHost& host) {
    host.processPendingEvents();
    host.binding()->reportFormEvent(EventKind::Paint);
    host.processPendingEvents();
}

// Shows the background picture chosen while the window was made. While it still decodes, the window
// is drawn once off the screen: the first drawing loads the fonts and glyphs, work the first paint
// of the window or its picture then finds done.
void showBackground(MainWindow& window, qt::QtWindowHost& host) {
    if (BackgroundReadAheadPending(window))
        (void)host.renderClientArea();
    FinishBackgroundReadAhead(window);
    host.processPendingEvents();
}

} // namespace

int main(int argc, char** argv) {
    const bool render = hasArgument(argc, argv, "--render");
    const bool wallpaper = hasArgument(argc, argv, "--wallpaper");
    if (const int refused = refuseNonUtf8Arguments(argc, argv))
        return refused;
    const bool noDisplay = !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM");
    // Without a display the program can still make its pictures, and still answer --help.
    if (noDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The note commands need no window system at all, so they start no GUI.
    std::unique_ptr<QCoreApplication> app;
    if (NoteOptions::anyCommand(argc, argv) || hasArgument(argc, argv, "--sync"))
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Dayscape"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(Version.data(), qsizetype(Version.size())));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ApplicationId.data(), qsizetype(ApplicationId.size())));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Dayscape, a desktop calendar."));
    const QCommandLineOption configOption(QStringLiteral("config-dir"),
                                          QStringLiteral("Folder of Orbe.INI and WIN.INI (~/.config/dayscape)."),
                                          QStringLiteral("DIR"));
    const QCommandLineOption dataOption(QStringLiteral("data-dir"),
                                        QStringLiteral("Folder of Orbe.BMP (~/.local/share/dayscape)."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption renderOption(QStringLiteral("render"),
                                          QStringLiteral("Save the window's picture to FILE (.bmp or .png), exit."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption wallpaperOption(QStringLiteral("wallpaper"),
                                             QStringLiteral("Refresh the desktop wallpaper without a window, exit."));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help and exit."));
    const QCommandLineOption versionOption(QStringLiteral("version"), QStringLiteral("Show the version and exit."));
    parser.addOptions({configOption, dataOption, renderOption, wallpaperOption});
    const NoteOptions noteOptions;
    noteOptions.addTo(parser);
    const QCommandLineOption syncOption = SyncOption();
    parser.addOption(syncOption);
    parser.addOptions({helpOption, versionOption});
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText() + QStringLiteral(" (see --help)"), 2);
    const bool syncCommand = parser.isSet(syncOption);
    const bool noteCommand = noteOptions.anyCommand(parser) || syncCommand;
    if (!parser.positionalArguments().isEmpty() && !noteCommand)
        return fail(QStringLiteral("unexpected argument '%1' (see --help)").arg(parser.positionalArguments().first()),
                    2);
    if (parser.isSet(helpOption)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(versionOption)) {
        std::printf("%.*s %.*s\n", int(ProductTitle.size()), ProductTitle.data(), int(Version.size()), Version.data());
        return 0;
    }
    const QString renderFile = parser.value(renderOption);
    if (render) {
        const QByteArray suffix = QFileInfo(renderFile).suffix().toLower().toLatin1();
        if (suffix != "bmp" && suffix != "png")
            return fail(QStringLiteral("cannot save '%1': the file name must end in .bmp or .png").arg(renderFile), 2);
    }
    if (noDisplay && !render && !wallpaper && !noteCommand)
        return fail(QStringLiteral("no display to show the window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                                   "use --render FILE or --wallpaper to work without one"));

    auto optional = [&](const QCommandLineOption& option) -> std::optional<std::string> {
        if (!parser.isSet(option))
            return std::nullopt;
        return parser.value(option).toStdString();
    };
    const std::string configDir = ConfigDirectory(optional(configOption));
    if (syncCommand && noteOptions.anyCommand(parser))
        return fail(QStringLiteral("--sync goes alone, without the other commands"), 2);
    if (syncCommand)
        return RunSyncCommand(parser, configDir);
    if (noteCommand)
        return RunNoteCommand(parser, noteOptions, configDir);
    // Neither folder is made here: the first settings write makes the configuration folder, and the
    // wallpaper export the data folder.
    const std::string dataDir = DataDirectory(optional(dataOption));
    if (const int refused = refuseNonUtf8Folder("configuration", configDir))
        return refused;
    if (const int refused = refuseNonUtf8Folder("data", dataDir))
        return refused;

    qt::installFontSubstitutions();

    StandardErrorReporter reporter;
    IniProfileService profile(configDir, reporter);
    // A settings file of years of notes takes a while to read: it is read while the window is made.
    profile.readAhead(std::string(SettingsFileName));
    SystemClock clock;
    qt::QtPictureLoader pictures{qt::PictureCache(qt::DefaultPictureCacheFolder())};
    qt::QtHelpViewer help;
    LinuxDesktopWallpaper desktop(ProcessEnvironment);
    LinuxSystemInfo system;
    qt::QtWindowHost host;
    host.setCaptureListener(
        [&desktop](const QImage& picture, const QString& bitmap) { desktop.pictureCaptured(picture, bitmap); });
    SystemRandom random;
    qt::QtDialogHost dialogs(&host.window(), &pictures);
    // A run that only makes a picture has no one to answer a message box: it says so on standard
    // error, and its exit status tells a script that something was not saved.
    dialogs.setUnattended(render || wallpaper);

    MainWindow window(Services{profile, clock, pictures, help, desktop, system, host, dialogs, random, helpDirectory(),
                               dataDir, ProcessEnvironment, builtInPicturesDirectory()});
    // The picture decodes while the widgets are built and the load handler runs.
    StartBackgroundReadAhead(window);
    host.bind(window.model, window, &pictures);
    qt::EditorKeys editorKeys(host.window(), window.model, window);
    // The load handler places the window, so it runs before the window is shown.
    host.binding()->reportFormEvent(EventKind::Load);

    int status = 0;
    if (render) {
        prepareForPicture(host);
        showBackground(window, host);
        if (!qt::savePicture(host.renderClientArea(), renderFile))
            status = fail(QStringLiteral("cannot write '%1'").arg(renderFile));
    } else if (wallpaper) {
        prepareForPicture(host);
        showBackground(window, host);
        // Told on standard error already; a script must not take it for done.
        if (!RefreshWallpaper(window))
            status = 1;
    } else {
        // Another instance, a sync tool or an editor may change the notes while the window is open.
        const qt::FileWatcher notesFile(QString::fromStdString(window.state.settingsFile()),
                                        [&window] { NotesFile_Change(window); });
        showBackground(window, host);
        host.window().show();
        // A window left open overnight draws the new day.
        qt::ClockTicks clockTicks([&host] { host.binding()->reportFormEvent(EventKind::ClockTick); });
        status = QApplication::exec();
    }
    host.unbind();
    if (status == 0 && dialogs.told() > 0 && (render || wallpaper))
        status = 1;
    return status;
}
