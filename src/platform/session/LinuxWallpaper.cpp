// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session/LinuxWallpaper.h"

#include "core/Types.h"
#include "platform/pictures/BitmapFile.h"
#include "platform/pictures/PngFile.h"
#include "platform/session/DesktopTools.h"
#include "platform/session/GSettingsChange.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <array>
#include <cstdio>
#include <optional>
#include <signal.h>
#include <string_view>
#include <vector>

namespace dayscape {

namespace {

struct DesktopName {
    std::string_view name; // lower case, as one entry of XDG_CURRENT_DESKTOP
    DesktopFamily family;
};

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
    {"sway", DesktopFamily::Sway},
}};

constexpr int XfceCentred = 1;   // image-style
constexpr int PlasmaCentred = 6; // FillMode: Image.Pad

// A variable of the session; empty when unset.
QString variable(const Environment& environment, const char* name) {
    const std::optional<std::string> value = environment(name);
    return value ? QString::fromStdString(*value) : QString();
}

QString currentDesktop(const Environment& environment) {
    for (const char* name : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION"}) {
        const QString value = variable(environment, name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

// sway sets SWAYSOCK for everything it starts, also where no XDG_CURRENT_DESKTOP is set.
DesktopFamily sessionDesktop(const Environment& environment) {
    const DesktopFamily family = DetectDesktop(currentDesktop(environment));
    if (family == DesktopFamily::Other && !variable(environment, "SWAYSOCK").isEmpty())
        return DesktopFamily::Sway;
    return family;
}

QString copyPrefix() { return QString::fromLatin1(ShortName.data(), ShortName.size()) + QLatin1Char('-'); }

// The names of the copies this program makes, and only those: "Orbe-" and the thirteen digits of a
// time in milliseconds, perhaps "-" and a number, then ".png", in exactly this case. Any other file
// of the folder ("Orbe-family.png" of a user whose data folder is ~/Pictures) is left alone.
const QRegularExpression& copyName() {
    static const QRegularExpression pattern(QStringLiteral("^%1[0-9]{13}(-[0-9]{1,4})?\\.png$").arg(copyPrefix()));
    return pattern;
}

// The desktops keep a picture by its file name and ignore a setting that did not change, and their
// image libraries may lack BMP; xwallpaper and swaybg want PNG: they get a copy. feh reads the bitmap
// (its image library has BMP) and draws it afresh at each run, and without a session no tool runs.
bool needsPngCopy(DesktopFamily family, const Environment& environment) {
    if (family != DesktopFamily::Other || !variable(environment, "WAYLAND_DISPLAY").isEmpty())
        return true;
    return !variable(environment, "DISPLAY").isEmpty() && FindTool(QStringLiteral("feh")).isEmpty();
}

// The PNG bytes under a name not used before.
QString freshPngCopy(const QString& bitmap, const QByteArray& png) {
    if (png.isEmpty())
        return {};
    const QDir folder = QFileInfo(bitmap).absoluteDir();
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    QString name = copyPrefix() + stamp + QStringLiteral(".png");
    for (int n = 1; folder.exists(name) && n < 10000; ++n)
        name = copyPrefix() + stamp + QLatin1Char('-') + QString::number(n) + QStringLiteral(".png");
    // Through one fixed temporary, as the bitmap: a killed export leaves nothing the next one does
    // not take over.
    if (!qt::saveBytesReplacing(png, folder.filePath(name), folder.filePath(copyPrefix() + QStringLiteral("png.new"))))
        return {};
    return folder.filePath(name);
}

// After a desktop took the new copy the older ones go; when it did not, the one it shows stays and
// only the new copy goes. When it took the copy for one of its styles only, each style may show a
// copy of its own: all stay.
void removeCopies(const QString& folderPath, const QString& fresh, bool taken, bool takenInPart) {
    QDir folder(folderPath);
    if (!taken) {
        if (!fresh.isEmpty() && !takenInPart)
            folder.remove(QFileInfo(fresh).fileName());
        return;
    }
    const QStringList candidates =
        folder.entryList({copyPrefix() + QStringLiteral("*.png")}, QDir::Files | QDir::CaseSensitive);
    for (const QString& name : candidates) {
        if (copyName().match(name).hasMatch() && folder.filePath(name) != fresh)
            folder.remove(name);
    }
}

bool onlyCharactersOf(const QString& text, const QString& punctuation) {
    for (const QChar c : text) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || punctuation.contains(c);
        if (!plain)
            return false;
    }
    return true;
}

// feh keeps the picture in ~/.fehbg, a shell script that sessions run at login; feh quotes the name,
// but a name of only these characters needs no quoting at all, so any other name stays out of it.
bool safeForShellScript(const QString& path) { return onlyCharactersOf(path, QStringLiteral("/._-+,@%=")); }

// sway reads the file of "output * bg" through its command parser (blanks, quotes, "," and ";"
// between commands, $variables) and then expands it as a shell word (~, $, `...`, wildcards): a name
// of only these characters is read as nothing but itself.
bool plainForSway(const QString& path) { return onlyCharactersOf(path, QStringLiteral("/._-")); }

// The picture under a name sway reads as a path: the picture itself when its name is plain, else a
// link in a plainly named private folder (the runtime folder first: it goes with the session).
// "" when there is no such folder.
QString plainNamedForSway(const QString& picture, const Environment& environment) {
    if (plainForSway(picture))
        return picture;
    const QString home = variable(environment, "HOME");
    const QStringList bases = {variable(environment, "XDG_RUNTIME_DIR"), variable(environment, "XDG_CACHE_HOME"),
                               home.isEmpty() ? QString() : home + QStringLiteral("/.cache")};
    const QString name = QFileInfo(picture).fileName();
    for (const QString& base : bases) {
        const QString folder = base + QStringLiteral("/dayscape");
        if (!base.startsWith(QLatin1Char('/')) || !plainForSway(folder) || !plainForSway(name))
            continue;
        if (!QDir().mkpath(folder))
            continue;
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The links of earlier exports point at copies that are gone by now.
        QDir links(folder);
        for (const QString& old : links.entryList({copyPrefix() + QStringLiteral("*.png"), QStringLiteral("Orbe.BMP")},
                                                  QDir::Files | QDir::System))
            links.remove(old);
        const QString link = folder + QLatin1Char('/') + name;
        if (QFile::link(picture, link))
            return link;
    }
    return {};
}

// swaybg keeps running to draw the picture; the one started by the previous export is stopped once
// the new one runs. The process id is checked to still be a swaybg before it is signalled.
void replaceSwaybg(const QString& pidFile, qint64 newPid) {
    QFile file(pidFile);
    if (file.open(QIODevice::ReadOnly)) {
        const qint64 oldPid = file.readAll().trimmed().toLongLong();
        file.close();
        QFile comm(QStringLiteral("/proc/%1/comm").arg(oldPid));
        if (oldPid > 0 && oldPid != newPid && comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "swaybg")
            ::kill(static_cast<pid_t>(oldPid), SIGTERM);
    }
    QSaveFile out(pidFile);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(QByteArray::number(newPid));
        out.commit();
    }
}

// The desktops whose settings GIO keeps.
bool usesGSettings(DesktopFamily family) {
    return family == DesktopFamily::Gnome || family == DesktopFamily::Cinnamon || family == DesktopFamily::Mate;
}

} // namespace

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
        // One call: a second .arg() would take the percent escapes of the URI for its own markers.
        .arg(JsStringLiteral(pictureUri), QString::number(PlasmaCentred));
}

LinuxDesktopWallpaper::LinuxDesktopWallpaper(Environment environment, std::chrono::milliseconds budget,
                                             WallpaperPortal portal)
    : m_environment(std::move(environment)), m_budget(budget), m_portal(std::move(portal)) {}

LinuxDesktopWallpaper::~LinuxDesktopWallpaper() { dropUntakenCopy(); }

void LinuxDesktopWallpaper::pictureCaptured(const QImage& picture, const QString& bitmapPath) {
    dropUntakenCopy();
    // GIO sets itself up while the bitmap is written.
    if (!m_portal.preferred() && usesGSettings(sessionDesktop(m_environment)))
        PrepareGSettings();
    // Decided before the WallpaperCommand is known: with one, the copy was made for nothing, on a
    // thread of its own, and is removed again.
    if (!m_portal.mayAnswer() && !needsPngCopy(sessionDesktop(m_environment), m_environment))
        return;
    const QString bitmap = QFileInfo(bitmapPath).absoluteFilePath();
    // Where no thread can be started the copy is made when a route asks for it.
    m_capturedCopy = std::async(std::launch::async | std::launch::deferred,
                                [picture, bitmap] { return freshPngCopy(bitmap, qt::encodeFastPng(picture)); });
}

QString LinuxDesktopWallpaper::takeCopy(const QString& bitmap) {
    if (m_capturedCopy.valid()) {
        const QString copy = m_capturedCopy.get();
        if (copy.isEmpty() || QFileInfo(copy).absolutePath() == QFileInfo(bitmap).absolutePath())
            return copy;
        QFile::remove(copy); // made for a bitmap of another folder
    }
    const QImage image(bitmap);
    return image.isNull() ? QString() : freshPngCopy(bitmap, qt::encodeFastPng(image));
}

void LinuxDesktopWallpaper::dropUntakenCopy() {
    if (!m_capturedCopy.valid())
        return;
    // One that was put off for want of a thread is simply never made.
    if (m_capturedCopy.wait_for(std::chrono::seconds::zero()) == std::future_status::deferred) {
        m_capturedCopy = {};
        return;
    }
    const QString copy = m_capturedCopy.get();
    if (!copy.isEmpty())
        QFile::remove(copy);
}

bool LinuxDesktopWallpaper::set(const std::string& bitmapPath, const std::string& command) {
    const QString bitmap = QFileInfo(QString::fromStdString(bitmapPath)).absoluteFilePath();
    m_problem.clear();
    m_outOfTime = false;
    m_copyTakenInPart = false;
    m_deadline = std::chrono::steady_clock::now() + m_budget;

    bool done = false;
    if (!command.empty()) {
        done = runUserCommand(QString::fromStdString(command), bitmap);
    } else {
        const DesktopFamily family = sessionDesktop(m_environment);
        // The copy is made the first time a way to the desktop needs it. The portal hands the picture
        // to a desktop that may lack BMP, so it gets one whenever there is a bus to reach it by.
        QString copy;
        const bool portalCopy = m_portal.mayAnswer();
        const auto pictureFor = [&](bool needsCopy) {
            if (needsCopy && copy.isEmpty())
                copy = takeCopy(bitmap);
            return needsCopy && !copy.isEmpty() ? copy : bitmap;
        };
        // In a sandbox the desktop's tools cannot reach the desktop; elsewhere the portal is the
        // route for a desktop none of them serves.
        done = m_portal.preferred() && setThroughPortal(pictureFor(portalCopy));
        if (!done && !timeIsUp())
            done = setOn(family, [&] { return pictureFor(needsPngCopy(family, m_environment)); });
        if (!done && !timeIsUp() && !m_portal.preferred())
            done = setThroughPortal(pictureFor(portalCopy));
        removeCopies(QFileInfo(bitmap).absolutePath(), copy, done, m_copyTakenInPart);
    }
    // The copy belongs to this picture only.
    dropUntakenCopy();
    if (!done && timeIsUp())
        noteTimeIsUp(QStringLiteral("the desktop setting"));
    // Out of time after a part was done (some of XFCE's backdrops): said as plainly as a failure.
    if (!done || m_outOfTime) {
        const QString desktop =
            currentDesktop(m_environment).isEmpty() ? QStringLiteral("unknown") : currentDesktop(m_environment);
        std::fprintf(stderr, "dayscape: the desktop wallpaper was %s (desktop %s: %s); the picture is %s\n",
                     done ? "set only in part" : "not set", qPrintable(desktop), qPrintable(m_problem),
                     qPrintable(bitmap));
    }
    return done;
}

bool LinuxDesktopWallpaper::runUserCommand(const QString& commandLine, const QString& bitmap) {
    QStringList words = SplitCommandWords(commandLine);
    const QString program = words.isEmpty() ? QString() : FindTool(words.takeFirst());
    if (program.isEmpty()) {
        m_problem = QStringLiteral("the WallpaperCommand program was not found");
        return false;
    }
    words.append(bitmap);
    if (!run(program, words)) {
        if (!m_outOfTime)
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

std::chrono::milliseconds LinuxDesktopWallpaper::timeLeft() const {
    if (m_outOfTime)
        return std::chrono::milliseconds::zero();
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - std::chrono::steady_clock::now());
}

void LinuxDesktopWallpaper::noteTimeIsUp(const QString& what) {
    if (m_outOfTime)
        return;
    m_outOfTime = true;
    m_problem = what + QStringLiteral(" did not finish within the %1 ms the desktop setting may take")
                           .arg(qlonglong(m_budget.count()));
}

bool LinuxDesktopWallpaper::run(const QString& tool, const QStringList& arguments, QByteArray* output) {
    // One budget for everything: slow tools, fallbacks and backdrops add up, and the quit waits.
    if (timeIsUp()) {
        noteTimeIsUp(QFileInfo(tool).fileName());
        return false;
    }
    StartedTool started(tool, arguments, output != nullptr);
    return finish(started, tool, output);
}

bool LinuxDesktopWallpaper::finish(StartedTool& started, const QString& tool, QByteArray* output) {
    const ToolResult result = started.wait(timeLeft());
    if (result.timedOut)
        noteTimeIsUp(QFileInfo(tool).fileName());
    if (output)
        *output = result.output;
    return result.ok();
}

bool LinuxDesktopWallpaper::setOn(DesktopFamily family, const LazyPicture& picture) {
    switch (family) {
    case DesktopFamily::Gnome:
        return setGSettings(QStringLiteral("org.gnome.desktop.background"), QStringLiteral("picture-uri"), picture,
                            true, true);
    case DesktopFamily::Cinnamon:
        return setGSettings(QStringLiteral("org.cinnamon.desktop.background"), QStringLiteral("picture-uri"), picture,
                            true, false);
    case DesktopFamily::Mate:
        return setGSettings(QStringLiteral("org.mate.background"), QStringLiteral("picture-filename"), picture, false,
                            false);
    case DesktopFamily::Plasma: return setPlasma(picture());
    case DesktopFamily::Xfce: return setXfce(picture());
    case DesktopFamily::Lxqt: return setLxqt(picture());
    case DesktopFamily::Sway: return setSway(picture());
    case DesktopFamily::Other: return setOther(picture());
    }
    return false;
}

bool LinuxDesktopWallpaper::setGSettings(const QString& schema, const QString& pictureKey, const LazyPicture& picture,
                                         bool asUri, bool darkToo) {
    if (timeIsUp()) {
        noteTimeIsUp(QStringLiteral("GSettings"));
        return false;
    }
    const QString path = picture();
    const std::string value = (asUri ? QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) : path).toStdString();
    std::vector<StringSetting> settings{{pictureKey.toStdString(), value}, {"picture-options", "centered"}};
    // GNOME shows this one in its dark style; versions without the key do not have it, which is fine.
    if (darkToo)
        settings.push_back({pictureKey.toStdString() + "-dark", value});
    const GSettingsChange change = ChangeGSettings(schema.toStdString(), settings, timeLeft());
    switch (change.result) {
    case GSettingsChange::Result::Applied: break;
    case GSettingsChange::Result::NoGio: m_problem = QStringLiteral("GIO's library could not be loaded"); return false;
    case GSettingsChange::Result::NoSchema:
        m_problem = QStringLiteral("the settings schema %1 is not installed").arg(schema);
        return false;
    case GSettingsChange::Result::NoBackend:
        m_problem = QStringLiteral("GSettings has no backend the desktop reads (is dconf installed?)");
        return false;
    case GSettingsChange::Result::NoBus:
        m_problem = QStringLiteral("no session bus for the settings service (dconf)");
        return false;
    case GSettingsChange::Result::NoAnswer:
        noteTimeIsUp(QStringLiteral("the settings service (GSettings)"));
        return false;
    }
    // Refused options leave the desktop's own, which is fine too.
    const KeyOutcome light = change.keys[0];
    if (light != KeyOutcome::Set) {
        m_copyTakenInPart = darkToo && change.keys[2] == KeyOutcome::Set;
        const QString key = schema + QLatin1Char(' ') + pictureKey;
        switch (light) {
        case KeyOutcome::Missing: m_problem = QStringLiteral("the settings schema has no key %1").arg(key); break;
        case KeyOutcome::Refused: m_problem = QStringLiteral("%1 is locked or not writable").arg(key); break;
        default: m_problem = QStringLiteral("the settings service did not keep %1").arg(key); break;
        }
        return false;
    }
    return true;
}

bool LinuxDesktopWallpaper::setPlasma(const QString& picture) {
    const QString script = PlasmaWallpaperScript(QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded));
    for (const char* name : {"qdbus6", "qdbus-qt6", "qdbus", "qdbus-qt5"}) {
        const QString qdbus = FindTool(QString::fromLatin1(name));
        if (!qdbus.isEmpty() && run(qdbus, {QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                                            QStringLiteral("org.kde.PlasmaShell.evaluateScript"), script}))
            return true;
    }
    const QString dbusSend = FindTool(QStringLiteral("dbus-send"));
    if (!dbusSend.isEmpty() &&
        run(dbusSend,
            {QStringLiteral("--session"), QStringLiteral("--dest=org.kde.plasmashell"),
             QStringLiteral("--type=method_call"), QStringLiteral("--print-reply"), QStringLiteral("/PlasmaShell"),
             QStringLiteral("org.kde.PlasmaShell.evaluateScript"), QStringLiteral("string:") + script}))
        return true;
    // Keeps the desktop's own fill mode, so the picture may not be centred: the last resort.
    const QString apply = FindTool(QStringLiteral("plasma-apply-wallpaperimage"));
    if (!apply.isEmpty() && run(apply, {picture}))
        return true;
    if (!m_outOfTime)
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
    if (m_outOfTime)
        return false;
    QStringList images;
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
        if (timeIsUp())
            break;
        const QString style = image.chopped(int(qstrlen("last-image"))) + QStringLiteral("image-style");
        run(xfconf, {QStringLiteral("-c"), channel, QStringLiteral("-p"), style, QStringLiteral("-n"),
                     QStringLiteral("-t"), QStringLiteral("int"), QStringLiteral("-s"), QString::number(XfceCentred)});
        if (run(xfconf, {QStringLiteral("-c"), channel, QStringLiteral("-p"), image, QStringLiteral("-n"),
                         QStringLiteral("-t"), QStringLiteral("string"), QStringLiteral("-s"), picture}))
            any = true;
    }
    if (!any && !m_outOfTime)
        m_problem = QStringLiteral("xfconf-query failed");
    return any;
}

bool LinuxDesktopWallpaper::setLxqt(const QString& picture) {
    const QString pcmanfm = requireTool(QStringLiteral("pcmanfm-qt"));
    if (pcmanfm.isEmpty())
        return false;
    if (!run(pcmanfm, {QStringLiteral("--set-wallpaper=") + picture, QStringLiteral("--wallpaper-mode=center")})) {
        if (!m_outOfTime)
            m_problem = QStringLiteral("pcmanfm-qt failed");
        return false;
    }
    return true;
}

bool LinuxDesktopWallpaper::setSway(const QString& picture) {
    // sway draws its own background (the usual "output * bg" line) above any swaybg started beside
    // it, and keeps the one it is told of running after this program ends.
    const QString swaymsg = requireTool(QStringLiteral("swaymsg"));
    if (!swaymsg.isEmpty()) {
        const QString path = plainNamedForSway(picture, m_environment);
        if (path.isEmpty())
            m_problem = QStringLiteral("no folder with a plain name for sway's link to the picture");
        else if (run(swaymsg, {QStringLiteral("output"), QStringLiteral("*"), QStringLiteral("bg"), path,
                               QStringLiteral("center")}))
            return true;
        else if (!m_outOfTime)
            m_problem = QStringLiteral("swaymsg failed");
    }
    if (timeIsUp() || variable(m_environment, "WAYLAND_DISPLAY").isEmpty())
        return false;
    return setSwaybg(picture);
}

bool LinuxDesktopWallpaper::setSwaybg(const QString& picture) {
    const QString swaybg = requireTool(QStringLiteral("swaybg"));
    if (swaybg.isEmpty())
        return false;
    const qint64 pid =
        StartDetachedTool(swaybg, {QStringLiteral("-i"), picture, QStringLiteral("-m"), QStringLiteral("center")});
    if (pid == 0) {
        m_problem = QStringLiteral("swaybg could not be started");
        return false;
    }
    replaceSwaybg(QFileInfo(picture).absoluteDir().filePath(QStringLiteral("swaybg.pid")), pid);
    return true;
}

bool LinuxDesktopWallpaper::setThroughPortal(const QString& picture) {
    // What the desktop's own route found stays in the message, the portal's answer after it.
    const QString before = m_problem.isEmpty() ? QString() : m_problem + QStringLiteral("; ");
    switch (m_portal.setWallpaper(picture, timeLeft())) {
    case PortalAnswer::Done: return true;
    case PortalAnswer::Refused: m_problem = before + QStringLiteral("the desktop portal did not set it"); return false;
    case PortalAnswer::NoPortal: m_problem = before + QStringLiteral("no desktop portal"); return false;
    case PortalAnswer::NoAnswer: noteTimeIsUp(QStringLiteral("the desktop portal")); return false;
    }
    return false;
}

bool LinuxDesktopWallpaper::setOther(const QString& picture) {
    // Under Wayland the X tools would only paint the invisible root window of Xwayland.
    if (!variable(m_environment, "WAYLAND_DISPLAY").isEmpty())
        return setSwaybg(picture);
    if (variable(m_environment, "DISPLAY").isEmpty()) {
        m_problem = QStringLiteral("no desktop session was found");
        return false;
    }
    const QString feh = FindTool(QStringLiteral("feh"));
    if (!feh.isEmpty()) {
        QStringList arguments;
        if (!safeForShellScript(picture))
            arguments.append(QStringLiteral("--no-fehbg"));
        arguments << QStringLiteral("--bg-center") << picture;
        if (run(feh, arguments))
            return true;
    }
    const QString xwallpaper = FindTool(QStringLiteral("xwallpaper"));
    if (!xwallpaper.isEmpty() && run(xwallpaper, {QStringLiteral("--center"), picture}))
        return true;
    if (!m_outOfTime)
        m_problem = QStringLiteral("no working feh or xwallpaper");
    return false;
}

} // namespace dayscape
