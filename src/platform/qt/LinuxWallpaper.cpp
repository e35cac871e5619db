/*
 * Puts an exported bitmap on the desktop background by running the command-line tool that fits the
 * session, or the user's own command. Without a user command, set() makes a PNG copy under a new
 * name, detects the desktop family, lets setOn() pick the route and then deletes older copies. The
 * routes that wait for a tool go through run(), which shares m_stuck and m_problem with them:
 * after one timeout it refuses further tools, and callers keep its message instead of writing
 * their own. set() clears both fields first, so each export starts afresh.
 */
#include "platform/qt/LinuxWallpaper.h"

#include "core/Types.h"
#include "platform/qt/DesktopTools.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QUrl>

#include <array>
#include <cstdio>
#include <signal.h>
#include <string_view>

namespace dayscape {

namespace {

struct DesktopName {
    std::string_view name; // lower case, as one entry of XDG_CURRENT_DESKTOP
    DesktopFamily family;
};

// Names must be lower case, because DetectDesktop lowers the session's value and then compares
// whole entries. Listing a name as Other still matters: it ends the search, so a later entry of
// the list is not considered.
constexpr std::array<DesktopName, 12> KnownDesktops{{
    {"gnome", DesktopFamily::Gnome},
    {"ubuntu", DesktopFamily::Gnome},
    {"budgie", DesktopFamily::Gnome},
    {"unity", DesktopFamily::Gnome},
    {"pantheon", DesktopFamily::Gnome},
    {"x-cinnamon", DesktopFamily::Cinnamon},
    {"cinnamon", DesktopFamily::Cinnamon},
    {"mate", DesktopFamily::Mate},
    {"kde", DesktopFamily::Plasma},
    {"xfce", DesktopFamily::Xfce},
    {"lxqt", DesktopFamily::Lxqt},
    {"sway", DesktopFamily::Other},
}};

constexpr int XfceCentred = 1; // image-style
constexpr int PlasmaCentred = 6; // FillMode: Image.Pad

// The first variable that is not empty wins and the values are not merged: an unknown name in
// XDG_CURRENT_DESKTOP gives Other even if DESKTOP_SESSION holds a known one.
QString currentDesktop() {
    for (const char* variable : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

// Used both to name new copies and to find old ones, so the two stay in step; copies made under a
// different prefix would no longer be cleaned up.
QString copyPrefix() { return QString::fromLatin1(ShortName.data(), ShortName.size()) + QLatin1Char('-'); }

// Plasma and XFCE keep a picture by its file name and ignore a setting that did not change, and some
// desktops cannot read BMP at all: every export hands them a PNG under a name not used before.
QString freshPngCopy(const QString& bitmap) {
    const QImage image(bitmap);
    // An empty result, here or after a failed write, makes set() hand over the bitmap itself.
    if (image.isNull())
        return {};
    const QDir folder = QFileInfo(bitmap).absoluteDir();
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    // Two exports in the same millisecond would collide, so a counter follows the stamp: if
    // 1700000000000.png is taken after the prefix, 1700000000000-1.png is tried, then -2, until a
    // name is free.
    QString name = copyPrefix() + stamp + QStringLiteral(".png");
    for (int n = 1; folder.exists(name); ++n)
        name = copyPrefix() + stamp + QLatin1Char('-') + QString::number(n) + QStringLiteral(".png");
    // QSaveFile writes to a temporary file and renames it in commit(), so a failed save leaves no
    // partial PNG under the final name.
    QSaveFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return {};
    return folder.filePath(name);
}

// Deletes each file in the folder that matches the prefix and ends in .png, except keep. The
// comparison is on the path text, so keep must be built from the same absolute folder, as
// freshPngCopy does. An empty keep matches nothing, and then the new copy goes too.
void removeCopiesExcept(const QString& folderPath, const QString& keep) {
    QDir folder(folderPath);
    const QStringList copies = folder.entryList({copyPrefix() + QStringLiteral("*.png")}, QDir::Files);
    for (const QString& name : copies) {
        if (folder.filePath(name) != keep)
            folder.remove(name);
    }
}

// feh keeps the picture in ~/.fehbg, a shell script that sessions run at login; feh quotes the name,
// but a name of only these characters needs no quoting at all, so any other name stays out of it.
bool safeForShellScript(const QString& path) {
    // /home/ann/a.png passes, while /home/ann/my pic.png fails at the space. Letters outside ASCII
    // fail as well.
    for (const QChar c : path) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QStringLiteral("/._-+,@%=").contains(c);
        if (!plain)
            return false;
    }
    return true;
}

// swaybg keeps running to draw the picture; the one started by the previous export is stopped once
// the new one runs. The process id is checked to still be a swaybg before it is signalled.
void replaceSwaybg(const QString& pidFile, qint64 newPid) {
    // With no pid file there is nothing to stop, and text that is not a number reads as 0, which
    // the check below rejects.
    QFile file(pidFile);
    if (file.open(QIODevice::ReadOnly)) {
        const qint64 oldPid = file.readAll().trimmed().toLongLong();
        file.close();
        QFile comm(QStringLiteral("/proc/%1/comm").arg(oldPid));
        // The id must be positive because kill() treats 0 and negative values as process groups.
        // It must also differ from newPid, since the system may have given the old number to the
        // swaybg just started. The kernel ends comm with a newline, hence the trim.
        if (oldPid > 0 && oldPid != newPid && comm.open(QIODevice::ReadOnly) &&
            comm.readAll().trimmed() == "swaybg")
            ::kill(static_cast<pid_t>(oldPid), SIGTERM);
    }
    QSaveFile out(pidFile);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(QByteArray::number(newPid));
        out.commit();
    }
}

} // namespace

// "ubuntu:GNOME" gives Gnome at its first entry; "foo:KDE" skips the unknown foo and gives Plasma.
// An empty value gives Other.
DesktopFamily DetectDesktop(const QString& value) {
    for (const QString& entry : value.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QByteArray name = entry.trimmed().toLower().toUtf8();
        for (const DesktopName& known : KnownDesktops) {
            if (std::string_view(name.constData(), name.size()) == known.name)
                return known.family;
        }
    }
    return DesktopFamily::Other;
}

// The script selects the org.kde.image plugin for each desktop before writing that plugin's
// settings, because a desktop showing another kind of wallpaper would not read them.
QString PlasmaWallpaperScript(const QString& pictureUri) {
    return QStringLiteral("var picture = %1;\n"
                          "var all = desktops();\n"
                          "for (var i = 0; i < all.length; ++i) {\n"
                          "    var d = all[i];\n"
                          "    d.wallpaperPlugin = \"org.kde.image\";\n"
                          "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
                          "    d.writeConfig(\"FillMode\", %2);\n"
                          "    d.writeConfig(\"Image\", picture);\n"
                          "}\n")
        .arg(JsStringLiteral(pictureUri))
        .arg(PlasmaCentred);
}

LinuxDesktopWallpaper::LinuxDesktopWallpaper(std::chrono::milliseconds toolTimeout) : m_timeout(toolTimeout) {}

bool LinuxDesktopWallpaper::set(const std::string& bitmapPath, const std::string& command) {
    // Made absolute because the path ends up in file URIs and in desktop settings, which are read
    // by processes with another working directory.
    const QString bitmap = QFileInfo(QString::fromStdString(bitmapPath)).absoluteFilePath();
    m_problem.clear();
    m_stuck = false;

    bool done = false;
    if (!command.empty()) {
        // The user's command gets the original bitmap; no PNG copy is made and earlier copies
        // stay.
        done = runUserCommand(QString::fromStdString(command), bitmap);
    } else {
        const QString copy = freshPngCopy(bitmap);
        // Old copies are removed only after this call, so the picture on display keeps its file
        // while the desktop switches to the new one.
        done = setOn(DetectDesktop(currentDesktop()), copy.isEmpty() ? bitmap : copy);
        if (!copy.isEmpty())
            removeCopiesExcept(QFileInfo(bitmap).absolutePath(), done ? copy : QString());
    }
    if (!done) {
        const QString desktop = currentDesktop().isEmpty() ? QStringLiteral("unknown") : currentDesktop();
        std::fprintf(stderr, "dayscape: the desktop wallpaper was not set (desktop %s: %s); the picture is %s\n",
                     qPrintable(desktop), qPrintable(m_problem), qPrintable(bitmap));
    }
    return done;
}

bool LinuxDesktopWallpaper::runUserCommand(const QString& commandLine, const QString& bitmap) {
    QStringList words = SplitCommandWords(commandLine);
    // takeFirst() removes the program from words, so only its arguments remain and the bitmap path
    // becomes the last of them: "tool --fill" runs tool with --fill and the path.
    const QString program = words.isEmpty() ? QString() : FindTool(words.takeFirst());
    if (program.isEmpty()) {
        m_problem = QStringLiteral("the WallpaperCommand program was not found");
        return false;
    }
    words.append(bitmap);
    if (!run(program, words)) {
        // After a timeout m_problem already names the tool that hung, which says more than this
        // general text. The other routes make the same check.
        if (!m_stuck)
            m_problem = QStringLiteral("the WallpaperCommand failed");
        return false;
    }
    return true;
}

QString LinuxDesktopWallpaper::requireTool(const QString& name) {
    const QString tool = FindTool(name);
    if (tool.isEmpty())
        m_problem = name + QStringLiteral(" was not found");
    return tool;
}

bool LinuxDesktopWallpaper::run(const QString& tool, const QStringList& arguments, QByteArray* output) {
    // A tool that hung says the desktop's service is stuck; waiting on the next ones would only make
    // the quit longer.
    if (m_stuck)
        return false;
    // Output is captured only when the caller asks for it, and is handed over even if the tool
    // failed. When an earlier tool hung, the method has already returned and *output is unchanged.
    const ToolResult result = RunTool(tool, arguments, m_timeout, output != nullptr);
    if (result.timedOut) {
        m_stuck = true;
        m_problem = QFileInfo(tool).fileName() + QStringLiteral(" did not finish in time");
    }
    if (output)
        *output = result.output;
    return result.ok();
}

bool LinuxDesktopWallpaper::setOn(DesktopFamily family, const QString& picture) {
    const QString uri = QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded);
    switch (family) {
    case DesktopFamily::Gnome:
        return setGSettings(QStringLiteral("org.gnome.desktop.background"), QStringLiteral("picture-uri"), uri, true);
    case DesktopFamily::Cinnamon:
        return setGSettings(QStringLiteral("org.cinnamon.desktop.background"), QStringLiteral("picture-uri"), uri,
                            false);
    case DesktopFamily::Mate:
        return setGSettings(QStringLiteral("org.mate.background"), QStringLiteral("picture-filename"), picture, false);
    case DesktopFamily::Plasma:
        return setPlasma(picture);
    case DesktopFamily::Xfce:
        return setXfce(picture);
    case DesktopFamily::Lxqt:
        return setLxqt(picture);
    case DesktopFamily::Other:
        return setOther(picture);
    }
    return false;
}

// Only writing pictureKey decides the result. A refused option or dark key is ignored, but if the
// options call hangs, run() refuses the picture call too and the method fails.
bool LinuxDesktopWallpaper::setGSettings(const QString& schema, const QString& pictureKey,
                                         const QString& pictureValue, bool darkToo) {
    const QString gsettings = requireTool(QStringLiteral("gsettings"));
    if (gsettings.isEmpty())
        return false;
    // The options first, so the desktop draws the new picture centred from the start.
    run(gsettings, {QStringLiteral("set"), schema, QStringLiteral("picture-options"), QStringLiteral("'centered'")});
    // gsettings parses the value as GVariant text, so a string needs its own quotes and escapes,
    // just as 'centered' carries quotes above.
    const QString value = GVariantStringLiteral(pictureValue);
    if (!run(gsettings, {QStringLiteral("set"), schema, pictureKey, value})) {
        if (!m_stuck)
            m_problem = QStringLiteral("gsettings failed");
        return false;
    }
    // GNOME shows this one in its dark style; versions without the key refuse it, which is fine.
    if (darkToo)
        run(gsettings, {QStringLiteral("set"), schema, pictureKey + QStringLiteral("-dark"), value});
    return true;
}

bool LinuxDesktopWallpaper::setPlasma(const QString& picture) {
    const QString script = PlasmaWallpaperScript(QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded));
    // The tool's name differs between Qt versions and distributions. One that is missing or fails
    // gives way to the next; after a hang, the remaining attempts fall through without starting
    // anything.
    for (const char* name : {"qdbus6", "qdbus-qt6", "qdbus", "qdbus-qt5"}) {
        const QString qdbus = FindTool(QString::fromLatin1(name));
        if (!qdbus.isEmpty() && run(qdbus, {QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                                            QStringLiteral("org.kde.PlasmaShell.evaluateScript"), script}))
            return true;
    }
    const QString dbusSend = FindTool(QStringLiteral("dbus-send"));
    // --print-reply makes dbus-send wait for the answer, so an error from Plasma shows in its exit
    // status. Its arguments need a type prefix, hence "string:".
    if (!dbusSend.isEmpty() &&
        run(dbusSend, {QStringLiteral("--session"), QStringLiteral("--dest=org.kde.plasmashell"),
                       QStringLiteral("--type=method_call"), QStringLiteral("--print-reply"),
                       QStringLiteral("/PlasmaShell"), QStringLiteral("org.kde.PlasmaShell.evaluateScript"),
                       QStringLiteral("string:") + script}))
        return true;
    // Keeps the desktop's own fill mode, so the picture may not be centred: the last resort.
    const QString apply = FindTool(QStringLiteral("plasma-apply-wallpaperimage"));
    if (!apply.isEmpty() && run(apply, {picture}))
        return true;
    if (!m_stuck)
        m_problem = QStringLiteral("no working qdbus, dbus-send or plasma-apply-wallpaperimage");
    return false;
}

bool LinuxDesktopWallpaper::setXfce(const QString& picture) {
    const QString xfconf = requireTool(QStringLiteral("xfconf-query"));
    if (xfconf.isEmpty())
        return false;
    const QString channel = QStringLiteral("xfce4-desktop");
    // A listing that fails still gives what it printed; only a hung one ends the attempt.
    QByteArray listing;
    run(xfconf, {QStringLiteral("-c"), channel, QStringLiteral("-l")}, &listing);
    if (m_stuck)
        return false;
    QStringList images;
    // Each monitor and workspace has its own last-image property, so all those listed are set.
    for (const QByteArray& line : listing.split('\n')) {
        const QString property = QString::fromUtf8(line.trimmed());
        if (property.startsWith(QStringLiteral("/backdrop/")) && property.endsWith(QStringLiteral("/last-image")))
            images.append(property);
    }
    // A desktop that never had a picture set lists none yet.
    if (images.isEmpty())
        images.append(QStringLiteral("/backdrop/screen0/monitor0/workspace0/last-image"));

    bool any = false;
    for (const QString& image : images) {
        // Swaps the last path element: /backdrop/screen0/monitor0/workspace0/last-image gives
        // /backdrop/screen0/monitor0/workspace0/image-style.
        const QString style = image.chopped(int(qstrlen("last-image"))) + QStringLiteral("image-style");
        // -n with -t creates the property if it does not exist yet, which the fallback path above
        // relies on. A failure here costs only the centring, so the result is ignored.
        run(xfconf, {QStringLiteral("-c"), channel, QStringLiteral("-p"), style, QStringLiteral("-n"),
                     QStringLiteral("-t"), QStringLiteral("int"), QStringLiteral("-s"), QString::number(XfceCentred)});
        // One accepted picture counts as success, even if other monitors refuse it or a later call
        // hangs.
        if (run(xfconf, {QStringLiteral("-c"), channel, QStringLiteral("-p"), image, QStringLiteral("-n"),
                         QStringLiteral("-t"), QStringLiteral("string"), QStringLiteral("-s"), picture}))
            any = true;
    }
    if (!any && !m_stuck)
        m_problem = QStringLiteral("xfconf-query failed");
    return any;
}

bool LinuxDesktopWallpaper::setLxqt(const QString& picture) {
    const QString pcmanfm = requireTool(QStringLiteral("pcmanfm-qt"));
    if (pcmanfm.isEmpty())
        return false;
    // Picture and mode go in a single call, so there is no separate step for centring as in the
    // GSettings and XFCE routes.
    if (!run(pcmanfm, {QStringLiteral("--set-wallpaper=") + picture, QStringLiteral("--wallpaper-mode=center")})) {
        if (!m_stuck)
            m_problem = QStringLiteral("pcmanfm-qt failed");
        return false;
    }
    return true;
}

bool LinuxDesktopWallpaper::setOther(const QString& picture) {
    // Under Wayland the X tools would only paint the invisible root window of Xwayland.
    if (!qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty()) {
        const QString swaybg = requireTool(QStringLiteral("swaybg"));
        if (swaybg.isEmpty())
            return false;
        // Started detached because swaybg does not exit while it shows the picture; run() would
        // wait for it until the timeout and report it as hung.
        const qint64 pid =
            StartDetachedTool(swaybg, {QStringLiteral("-i"), picture, QStringLiteral("-m"), QStringLiteral("center")});
        if (pid == 0) {
            m_problem = QStringLiteral("swaybg could not be started");
            return false;
        }
        // Reached only once the new swaybg has started, so a failed start leaves the old one
        // drawing. The pid file lies beside the picture, where the next export to the same folder
        // finds it.
        replaceSwaybg(QFileInfo(picture).absoluteDir().filePath(QStringLiteral("swaybg.pid")), pid);
        return true;
    }
    if (qEnvironmentVariable("DISPLAY").isEmpty()) {
        m_problem = QStringLiteral("no desktop session was found");
        return false;
    }
    const QString feh = FindTool(QStringLiteral("feh"));
    if (!feh.isEmpty()) {
        QStringList arguments;
        // With --no-fehbg the picture is still shown, but feh does not write its script, so the
        // next login does not restore it.
        if (!safeForShellScript(picture))
            arguments.append(QStringLiteral("--no-fehbg"));
        arguments << QStringLiteral("--bg-center") << picture;
        if (run(feh, arguments))
            return true;
    }
    const QString xwallpaper = FindTool(QStringLiteral("xwallpaper"));
    // Tried when feh is missing or failed; if feh hung, run() returns false at once.
    if (!xwallpaper.isEmpty() && run(xwallpaper, {QStringLiteral("--center"), picture}))
        return true;
    if (!m_stuck)
        m_problem = QStringLiteral("no working feh or xwallpaper");
    return false;
}

} // namespace dayscape
