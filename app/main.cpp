// Dayscape: the calendar window, or one picture of it for a file or the desktop.

#include "core/Types.h"
#include "core/Version.h"
#include "platform/linux/Directories.h"
#include "platform/linux/IniProfile.h"
#include "platform/linux/LinuxSystemInfo.h"
#include "platform/linux/SystemClock.h"
#include "platform/linux/SystemRandom.h"
#include "platform/qt/BitmapFile.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/LinuxWallpaper.h"
#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtHelpViewer.h"
#include "platform/qt/QtPictureLoader.h"
#include "platform/qt/QtWindowHost.h"
#include "platform/qt/WindowKeys.h"
#include "ui/Handlers.h"
#include "ui/Keyboard.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QImageWriter>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

std::string withSlash(QString folder) {
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder.toStdString();
}

// The folder of the help files: beside the program in a build tree, else the installed data folder.
std::string programDirectory() {
    const QString here = QCoreApplication::applicationDirPath();
    if (QFileInfo(here + QStringLiteral("/Orbe_GB.HLP")).isFile())
        return withSlash(here);
    return withSlash(QStringLiteral(DAYSCAPE_DATA_DIR));
}

// Passes every event on and counts the repaints, so a one-picture run knows the first one happened.
class PaintCounter final : public EventSink {
public:
    explicit PaintCounter(EventSink& inner) : m_inner(inner) {}
    void handle(const ControlEvent& event) override {
        if (event.kind == EventKind::Paint)
            ++paints;
        m_inner.handle(event);
    }
    int paints = 0;

private:
    EventSink& m_inner;
};

// Shows the window without putting it on the screen and lets the first repaint run.
void showForPicture(qt::QtWindowHost& host, const PaintCounter& counter) {
    host.window().setAttribute(Qt::WA_DontShowOnScreen);
    host.window().show();
    host.processPendingEvents();
    if (counter.paints == 0) {
        // A window kept off the screen may get no paint of its own: drawing it once stands in.
        host.renderClientArea();
        host.processPendingEvents();
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool render = hasArgument(argc, argv, "--render");
    const bool wallpaper = hasArgument(argc, argv, "--wallpaper");
    const bool noDisplay = !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM");
    // Without a display the program can still make its pictures, and still answer --help.
    if (noDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Dayscape"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(Version.data(), qsizetype(Version.size())));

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
    parser.addOptions({configOption, dataOption, renderOption, wallpaperOption, helpOption, versionOption});
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText() + QStringLiteral(" (see --help)"), 2);
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument '%1' (see --help)").arg(parser.positionalArguments().first()), 2);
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
    if (noDisplay && !render && !wallpaper)
        return fail(QStringLiteral("no display to show the window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                                   "use --render FILE or --wallpaper to work without one"));

    auto optional = [&](const QCommandLineOption& option) -> std::optional<std::string> {
        if (!parser.isSet(option))
            return std::nullopt;
        return parser.value(option).toStdString();
    };
    const std::string configDir = ConfigDirectory(optional(configOption));
    // Neither folder is made here: the first settings write makes the configuration folder, and the
    // wallpaper export the data folder.
    const std::string dataDir = DataDirectory(optional(dataOption));

    qt::installFontSubstitutions();

    IniProfileService profile(configDir);
    SystemClock clock;
    qt::QtPictureLoader pictures;
    qt::QtHelpViewer help;
    LinuxDesktopWallpaper desktop;
    LinuxSystemInfo system;
    qt::QtWindowHost host;
    SystemRandom random;
    qt::QtDialogHost dialogs(&host.window(), &pictures);

    MainWindow window(Services{profile, clock, pictures, help, desktop, system, host, dialogs, random, programDirectory(), dataDir});
    PaintCounter sink(window);
    host.bind(window.model, sink, &pictures);
    qt::WindowKeys keys(host.window(), window.model, sink, WindowShortcuts());
    // The load handler places the window, so it runs before the window is shown.
    host.binding()->reportFormEvent(EventKind::Load);

    int status = 0;
    if (render) {
        showForPicture(host, sink);
        if (!qt::savePicture(host.renderClientArea(), renderFile))
            status = fail(QStringLiteral("cannot write '%1'").arg(renderFile));
    } else if (wallpaper) {
        showForPicture(host, sink);
        RefreshWallpaper(window);
    } else {
        host.window().show();
        status = QApplication::exec();
    }
    host.unbind();
    return status;
}
