// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop wallpaper setter against fake desktop tools: small scripts on a PATH of their own that
// log the arguments they were given, one per line; and against GIO's own settings in a key file of
// a private folder, with the tests' copy of the desktops' schemas.

#include "FakePortal.h"
#include "platform/session/DesktopTools.h"
#include "platform/session/LinuxWallpaper.h"
#include "support/Fakes.h"
#include "support/QtTestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace dayscape;
using namespace dayscape::test;
using namespace std::chrono_literals;

namespace {

using Call = std::vector<std::string>; // the tool's name, then its arguments

// Sets variables of the process environment, which the fake tools inherit, for one test and gives the
// old values back afterwards.
class EnvironmentGuard {
public:
    void set(const char* name, const std::optional<std::string>& value) {
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name);
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentGuard() {
        for (const auto& [name, value] : m_saved)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

// The variables of the desktop session the setter is shown; none unless a test sets them.
struct Session {
    void set(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            variables[name] = *value;
        else
            variables.erase(name);
    }
    Environment environment() const { return FakeEnvironment(variables); }
    std::map<std::string, std::string> variables;
};

std::string unquote(const std::string& literal, char quote);

// GIO takes its backend and schemas once per process, so every test of this program shares one
// private key file.
const TempDir& settingsHome() {
    static const TempDir home;
    return home;
}

// A folder name a shell, a script or a compositor would all misread.
constexpr const char* HostileFolder = "it's \"odd\" $(touch pwned) `touch pwned` ;x/";

struct WallpaperSetter : ::testing::Test, WithQtApp {
    WallpaperSetter() {
        env.set("PATH", tools.path().string());
        env.set("DAYSCAPE_TOOL_LOG", tools.str() + "log");
        // Never the settings of whoever runs the tests.
        env.set("GSETTINGS_BACKEND", "keyfile");
        env.set("GSETTINGS_SCHEMA_DIR", DAYSCAPE_TEST_SCHEMAS);
        env.set("XDG_CONFIG_HOME", settingsHome().str());
        // A process environment of another desktop: the setter must go by the session it is given.
        for (const auto& [name, value] : {std::pair{"XDG_CURRENT_DESKTOP", "KDE"},
                                          {"DESKTOP_SESSION", "plasma"},
                                          {"WAYLAND_DISPLAY", "wayland-99"},
                                          {"DISPLAY", ":99"},
                                          {"SWAYSOCK", "/nowhere/sway.sock"}})
            env.set(name, value);
        useFolder(HostileFolder);
    }

    // The bitmap goes into a folder of that name inside the data folder.
    void useFolder(const std::string& folder) {
        std::filesystem::create_directories(data.path() / folder);
        bitmap = data.str() + folder + "Orbe.BMP";
        QImage image(40, 30, QImage::Format_RGB888);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(QString::fromStdString(bitmap), "BMP"));
    }

    // A fake tool: logs its name and arguments, then runs the shell text body. The entry is appended
    // in one write, so tools run side by side do not mix their lines, and no file of the tool's own
    // is left behind for a test that clears the folder while a detached tool still ends.
    void tool(const std::string& name, const std::string& body = "") {
        const std::string script =
            "#!/bin/sh\n"
            "entry=$(printf '== %s\\n' \"${0##*/}\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; printf x)\n"
            "printf '%s' \"${entry%x}\" >> \"$DAYSCAPE_TOOL_LOG\"\n" +
            body + "\n";
        const std::string path = tools.write(name, script);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

    std::vector<Call> calls() const {
        std::vector<Call> out;
        if (!std::filesystem::exists(tools.path() / "log"))
            return out;
        std::istringstream lines(tools.read("log"));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("== ", 0) == 0)
                out.push_back({line.substr(3)});
            else if (!out.empty())
                out.back().push_back(line);
        }
        return out;
    }

    // No portal unless a test brings one: the real session's would change the desktop of whoever runs
    // the tests.
    bool set(std::chrono::milliseconds budget = 5s) {
        const WallpaperPortal none(QStringLiteral("unix:path=") + QString::fromStdString(tools.str()) +
                                   QStringLiteral("no-bus"));
        return set(budget, none);
    }
    bool set(std::chrono::milliseconds budget, const WallpaperPortal& portal) {
        LinuxDesktopWallpaper setter(session.environment(), budget, portal);
        ::testing::internal::CaptureStderr();
        const bool done = setter.set(bitmap, command);
        err = ::testing::internal::GetCapturedStderr();
        return done;
    }

    // The PNG copies beside the bitmap.
    QStringList copies() const {
        return QFileInfo(QString::fromStdString(bitmap))
            .absoluteDir()
            .entryList({QStringLiteral("Orbe-*.png")}, QDir::Files);
    }
    std::string onlyCopy() const {
        const QStringList names = copies();
        EXPECT_EQ(names.size(), 1) << names.join(QLatin1Char(' ')).toStdString();
        if (names.isEmpty())
            return {};
        return QFileInfo(QString::fromStdString(bitmap)).absoluteDir().filePath(names[0]).toStdString();
    }
    // The one copy among the Orbe-*.png names that are not in known.
    std::string onlyCopyAmong(const QStringList& known) const {
        QStringList names = copies();
        for (const QString& name : known)
            names.removeAll(name);
        EXPECT_EQ(names.size(), 1) << names.join(QLatin1Char(' ')).toStdString();
        if (names.isEmpty())
            return {};
        return QFileInfo(QString::fromStdString(bitmap)).absoluteDir().filePath(names[0]).toStdString();
    }
    // A key as GSettings keeps it in the key file, its GVariant text read back; nullopt when unset.
    static std::optional<std::string> setting(const std::string& group, const std::string& key) {
        std::istringstream lines(settingsHome().read("glib-2.0/settings/keyfile"));
        bool inGroup = false;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind('[', 0) == 0)
                inGroup = line == "[" + group + "]";
            else if (inGroup && line.rfind(key + "=", 0) == 0) {
                // GVariant text takes double quotes for a string that holds a single one.
                const std::string literal = line.substr(key.size() + 1);
                return unquote(literal, literal.empty() ? '\'' : literal.front());
            }
        }
        return std::nullopt;
    }
    int errorLines() const { return static_cast<int>(std::count(err.begin(), err.end(), '\n')); }
    bool shellRan() const { return std::filesystem::exists("pwned") || std::filesystem::exists(data.path() / "pwned"); }

    EnvironmentGuard env; // the tools' own: PATH and their log
    Session session;
    TempDir tools;
    TempDir data;
    std::string command; // the user's WallpaperCommand, "" for none
    std::string bitmap;
    std::string err;
};

std::string fromUri(const std::string& uri) { return QUrl(QString::fromStdString(uri)).toLocalFile().toStdString(); }

// Reads back a quoted literal: the quote character, then \x standing for x or \uXXXX for a UTF-16 unit.
std::string unquote(const std::string& literal, char quote) {
    EXPECT_GE(literal.size(), 2u);
    EXPECT_EQ(literal.front(), quote);
    EXPECT_EQ(literal.back(), quote);
    QString out;
    for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
        EXPECT_NE(literal[i], quote) << "unescaped quote in " << literal;
        if (literal[i] != '\\') {
            out += QChar::fromLatin1(literal[i]);
        } else if (literal[i + 1] == 'u') {
            out += QChar(char16_t(std::stoi(literal.substr(i + 2, 4), nullptr, 16)));
            i += 5;
        } else {
            out += QChar::fromLatin1(literal[++i]);
        }
    }
    return out.toStdString();
}

// A session bus that takes the connection and never speaks (a stopped daemon), listening at path
// until the test program ends.
bool listenSilently(const std::string& path) {
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), name.sun_path);
    return ::bind(listener, reinterpret_cast<const sockaddr*>(&name), sizeof(name)) == 0 && ::listen(listener, 4) == 0;
}

} // namespace

TEST(DesktopDetection, FirstKnownEntryOfTheListInAnyCase) {
    const std::vector<std::pair<const char*, DesktopFamily>> cases = {
        {"GNOME", DesktopFamily::Gnome},        {"ubuntu:GNOME", DesktopFamily::Gnome},
        {"Budgie:GNOME", DesktopFamily::Gnome}, {"X-Cinnamon", DesktopFamily::Cinnamon},
        {"MATE", DesktopFamily::Mate},          {"KDE", DesktopFamily::Plasma},
        {"XFCE", DesktopFamily::Xfce},          {"LXQt", DesktopFamily::Lxqt},
        {"sway", DesktopFamily::Sway},          {"", DesktopFamily::Other},
        {"Unknown:kde", DesktopFamily::Plasma}, {"GNOME-Flashback:GNOME", DesktopFamily::Gnome},
    };
    for (const auto& [value, family] : cases)
        EXPECT_EQ(DetectDesktop(QString::fromLatin1(value)), family) << value;
}

TEST(DesktopTools, CommandWordsSplitWithoutAShell) {
    const std::vector<std::pair<const char*, QStringList>> cases = {
        {"tool  -a\tb", {"tool", "-a", "b"}},
        {"tool 'one word' \"two \\\"words\\\"\"", {"tool", "one word", "two \"words\""}},
        {"tool a\\ b $(x) ~ *", {"tool", "a b", "$(x)", "~", "*"}},
        {"tool '' \"unclosed to end", {"tool", "", "unclosed to end"}},
        {"   ", {}},
    };
    for (const auto& [line, words] : cases)
        EXPECT_EQ(SplitCommandWords(QString::fromUtf8(line)), words) << line;
}

TEST(DesktopTools, LiteralsKeepAnyTextAsData) {
    const QString text = QString::fromUtf8("a\"b'c\\d\ne\u00e9\u2028$(x)");
    const QString js = JsStringLiteral(text);
    EXPECT_EQ(js, QStringLiteral("\"a\\\"b'c\\\\d\\u000ae\\u00e9\\u2028$(x)\""));
}

TEST_F(WallpaperSetter, GSettingsDesktopsGetAFreshPngCentred) {
    struct Case {
        const char* desktop;
        std::string group; // the schema's path
        std::string key;
        bool uri;     // the key takes a file URI rather than a path
        bool dark;    // GNOME's dark style has its own key
        bool options; // the test's MATE schema has no picture-options: left alone
    };
    const std::vector<Case> cases = {
        {"ubuntu:GNOME", "org/gnome/desktop/background", "picture-uri", true, true, true},
        {"MATE", "org/mate/desktop/background", "picture-filename", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        session.set("XDG_CURRENT_DESKTOP", c.desktop);
        ASSERT_TRUE(set());
        EXPECT_TRUE(err.empty()) << err;

        const std::string copy = onlyCopy();
        const QImage image(QString::fromStdString(copy), "PNG");
        EXPECT_EQ(image.size(), QSize(40, 30));
        const std::string value =
            c.uri ? QUrl::fromLocalFile(QString::fromStdString(copy)).toString(QUrl::FullyEncoded).toStdString() : copy;
        EXPECT_EQ(setting(c.group, c.key), value);
        EXPECT_EQ(setting(c.group, c.key + "-dark"), c.dark ? std::optional(value) : std::nullopt);
        EXPECT_EQ(setting(c.group, "picture-options"),
                  c.options ? std::optional<std::string>("centered") : std::nullopt);
        if (c.uri) {
            EXPECT_EQ(fromUri(*setting(c.group, c.key)), copy);
        }
    }
    EXPECT_TRUE(calls().empty()) << "no tool runs";
    EXPECT_FALSE(shellRan());
}

// A desktop without its schema (here Cinnamon's) is a way that failed, not a crash of the program.
TEST_F(WallpaperSetter, AMissingSchemaIsARouteThatFailed) {
    session.set("XDG_CURRENT_DESKTOP", "X-Cinnamon");
    EXPECT_FALSE(set());
    EXPECT_EQ(errorLines(), 1) << err;
    EXPECT_NE(err.find("org.cinnamon.desktop.background is not installed"), std::string::npos) << err;
    EXPECT_TRUE(copies().isEmpty()) << "no copy is left behind";
}

TEST_F(WallpaperSetter, EachExportUsesANewCopyAndRemovesTheOldOne) {
    session.set("XDG_CURRENT_DESKTOP", "GNOME");
    ASSERT_TRUE(set());
    const std::string first = onlyCopy();
    QThread::msleep(2);
    ASSERT_TRUE(set());
    const std::string second = onlyCopy();
    EXPECT_NE(first, second);
}

// The copies go by their exact name: a user whose data folder is ~/Pictures keeps "Orbe-family.png".
TEST_F(WallpaperSetter, RemovesOnlyTheCopiesItMade) {
    session.set("XDG_CURRENT_DESKTOP", "GNOME");
    const QDir folder = QFileInfo(QString::fromStdString(bitmap)).absoluteDir();
    const QStringList theirs{"Orbe-family.png",
                             "orbe-1703462400000.png",
                             "Orbe-1703462400000.PNG",
                             "Orbe-123.png",
                             "Orbe-1703462400000.png.txt",
                             "Orbe-17034624000001.png",
                             "Orbe-1703462400000-x.png"};
    const QStringList ours{"Orbe-1703462400000.png", "Orbe-1703462400000-2.png"};
    for (const QString& name : theirs + ours) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(set());
    const std::string copy = onlyCopyAmong(ours + theirs);
    for (const QString& name : theirs)
        EXPECT_TRUE(folder.exists(name)) << name.toStdString();
    for (const QString& name : ours)
        EXPECT_FALSE(folder.exists(name)) << name.toStdString();
    EXPECT_FALSE(folder.exists(QStringLiteral("Orbe-png.new"))) << "no temporary is left";
    EXPECT_FALSE(copy.empty());
}

// A desktop that refused the new copy still shows the old one: that one stays, the new one goes.
TEST_F(WallpaperSetter, AFailedSetKeepsTheCopyTheDesktopShows) {
    session.set("XDG_CURRENT_DESKTOP", "LXQt");
    tool("pcmanfm-qt");
    ASSERT_TRUE(set());
    const std::string shown = onlyCopy();
    QThread::msleep(2);
    tool("pcmanfm-qt", "exit 1");
    EXPECT_FALSE(set());
    EXPECT_EQ(errorLines(), 1) << err;
    EXPECT_EQ(onlyCopy(), shown);
}

// The copy is the captured picture itself, not the bitmap decoded again.
TEST_F(WallpaperSetter, TheCopyIsMadeFromTheCapturedPicture) {
    session.set("XDG_CURRENT_DESKTOP", "XFCE");
    tool("xfconf-query");
    QImage captured(40, 30, QImage::Format_ARGB32_Premultiplied);
    captured.fill(Qt::magenta);
    const QString capturedBitmap = QString::fromStdString(bitmap);
    {
        LinuxDesktopWallpaper setter(session.environment());
        setter.pictureCaptured(captured, capturedBitmap);
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(setter.set(bitmap, ""));
        ::testing::internal::GetCapturedStderr();
    }
    const std::string shown = onlyCopy();
    const QImage copy(QString::fromStdString(shown), "PNG");
    EXPECT_EQ(copy.size(), captured.size());
    EXPECT_EQ(copy.pixelColor(5, 5), QColor(Qt::magenta));

    // A copy made for a capture that no route took is removed: the user's command gets the bitmap,
    // and an export whose bitmap could not be written never comes to the setting.
    tool("my-setter");
    {
        LinuxDesktopWallpaper setter(session.environment());
        setter.pictureCaptured(captured, capturedBitmap);
        ASSERT_TRUE(setter.set(bitmap, "my-setter"));
        setter.pictureCaptured(captured, capturedBitmap);
    }
    EXPECT_EQ(onlyCopy(), shown);
}

TEST_F(WallpaperSetter, PlasmaGetsThePathAsAnEscapedScriptLiteral) {
    session.set("XDG_CURRENT_DESKTOP", "KDE");
    // A control character becomes a percent escape in the URI, which a second QString::arg() would
    // have taken for one of its markers.
    useFolder("it's \"odd\" \x01%1%2 $(touch pwned)/");
    struct Case {
        const char* tool;
        std::size_t scriptArgument; // place in the logged call, after the tool's name
        std::string prefix;         // what comes before the script in that argument
    };
    const std::vector<Case> cases = {{"qdbus6", 4, ""}, {"dbus-send", 7, "string:"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        std::filesystem::remove_all(tools.path());
        std::filesystem::create_directories(tools.path());
        tool(c.tool);
        ASSERT_TRUE(set());

        const std::vector<Call> log = calls();
        ASSERT_EQ(log.size(), 1u);
        ASSERT_GT(log[0].size(), c.scriptArgument);
        std::string script;
        for (std::size_t i = c.scriptArgument; i < log[0].size(); ++i) // the script spans several lines
            script += (i > c.scriptArgument ? "\n" : "") + log[0][i];
        ASSERT_EQ(script.rfind(c.prefix, 0), 0u);
        const std::string start = "var picture = ";
        const std::size_t from = script.find(start) + start.size();
        const std::size_t to = script.find(";\n", from);
        ASSERT_NE(to, std::string::npos);
        EXPECT_EQ(fromUri(unquote(script.substr(from, to - from), '"')), onlyCopy());
        EXPECT_NE(script.find("writeConfig(\"FillMode\", 6)"), std::string::npos);
    }
    EXPECT_FALSE(shellRan());
}

TEST_F(WallpaperSetter, XfceSetsEveryBackdropCentred) {
    session.set("XDG_CURRENT_DESKTOP", "XFCE");
    tool("xfconf-query", "[ \"$3\" = -l ] && printf '%s\\n' /backdrop/screen0/monitorHDMI-1/workspace0/last-image "
                         "/backdrop/screen0/monitorHDMI-1/workspace0/color-style "
                         "/backdrop/screen0/monitoreDP-1/workspace1/last-image\nexit 0");
    ASSERT_TRUE(set());
    const std::string copy = onlyCopy();
    const std::string set = "-s";
    std::vector<Call> expected = {{"xfconf-query", "-c", "xfce4-desktop", "-l"}};
    for (const std::string base :
         {"/backdrop/screen0/monitorHDMI-1/workspace0/", "/backdrop/screen0/monitoreDP-1/workspace1/"}) {
        const Call property = {"xfconf-query", "-c", "xfce4-desktop", "-p"};
        Call style = property, image = property;
        style.insert(style.end(), {base + "image-style", "-n", "-t", "int", set, "1"});
        image.insert(image.end(), {base + "last-image", "-n", "-t", "string", set, copy});
        expected.push_back(style);
        expected.push_back(image);
    }
    EXPECT_EQ(calls(), expected);
}

TEST_F(WallpaperSetter, LxqtAndPlainSessionsGetThePathAsOneArgument) {
    struct Case {
        const char* desktop;
        const char* display;
        const char* folder;
        const char* tool;
        std::vector<std::string> before; // arguments before the picture
        std::string pictureOption;       // prefix of the argument that holds the picture
        std::vector<std::string> after;
        bool copy = true; // a PNG copy, or the bitmap itself (feh reads it, and runs afresh each time)
    };
    const std::vector<Case> cases = {
        {"LXQt", nullptr, HostileFolder, "pcmanfm-qt", {}, "--set-wallpaper=", {"--wallpaper-mode=center"}},
        // feh records the picture in a shell script only when the name needs no quoting.
        {"i3", ":0", HostileFolder, "feh", {"--no-fehbg", "--bg-center"}, "", {}, false},
        {"i3", ":0", "plain/", "feh", {"--bg-center"}, "", {}, false},
        {"", ":0", HostileFolder, "xwallpaper", {"--center"}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.desktop) + " " + c.tool);
        std::filesystem::remove_all(tools.path());
        std::filesystem::create_directories(tools.path());
        session.set("XDG_CURRENT_DESKTOP", c.desktop);
        session.set("DISPLAY", c.display ? std::optional<std::string>(c.display) : std::nullopt);
        useFolder(c.folder);
        tool(c.tool);
        ASSERT_TRUE(set()) << err;

        Call expected = {c.tool};
        expected.insert(expected.end(), c.before.begin(), c.before.end());
        expected.push_back(c.pictureOption + (c.copy ? onlyCopy() : bitmap));
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(calls(), std::vector<Call>{expected});
        if (!c.copy) {
            EXPECT_TRUE(copies().isEmpty());
        }
    }
    EXPECT_FALSE(shellRan());
}

TEST_F(WallpaperSetter, OtherWaylandCompositorsGetSwaybgDetached) {
    session.set("XDG_CURRENT_DESKTOP", "river");
    session.set("WAYLAND_DISPLAY", "wayland-1");
    session.set("DISPLAY", ":0"); // Xwayland's root window would not be seen
    tool("feh");
    tool("swaybg");
    ASSERT_TRUE(set());
    std::vector<Call> log;
    for (int i = 0; i < 200 && log.empty(); ++i) {
        QThread::msleep(10);
        log = calls();
    }
    EXPECT_EQ(log, (std::vector<Call>{{"swaybg", "-i", onlyCopy(), "-m", "center"}}));
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(QString::fromStdString(bitmap)).absoluteDir().filePath("swaybg.pid")));
}

TEST_F(WallpaperSetter, NoWayToSetItSaysSoInOneLine) {
    struct Case {
        const char* desktop;
        const char* display;
    };
    for (const Case c :
         {Case{"X-Cinnamon", ":0"}, Case{"KDE", nullptr}, Case{"XFCE", nullptr}, Case{"", ":0"}, Case{"", nullptr}}) {
        SCOPED_TRACE(c.desktop);
        session.set("XDG_CURRENT_DESKTOP", c.desktop);
        session.set("DISPLAY", c.display ? std::optional<std::string>(c.display) : std::nullopt);
        EXPECT_FALSE(set());
        EXPECT_EQ(errorLines(), 1) << err;
        EXPECT_NE(err.find(bitmap), std::string::npos) << err;
        EXPECT_TRUE(copies().isEmpty()) << "no copy is left behind";
    }
}

TEST_F(WallpaperSetter, AFailingOrHangingToolEndsInTime) {
    session.set("XDG_CURRENT_DESKTOP", "LXQt");
    // The hung run is killed when the budget is spent.
    for (const char* body : {"exit 1", "exec /bin/sleep 30"}) {
        SCOPED_TRACE(body);
        std::filesystem::remove(tools.path() / "log");
        tool("pcmanfm-qt", body);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(set(300ms));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
        EXPECT_EQ(calls().size(), 1u);
        EXPECT_EQ(errorLines(), 1) << err;
    }
}

TEST_F(WallpaperSetter, TheUsersCommandGetsTheBitmapAsItsLastArgument) {
    session.set("XDG_CURRENT_DESKTOP", "GNOME");
    tool("my-setter");
    command = "my-setter --mode 'centre fit' \"$HOME\"";
    ASSERT_TRUE(set());
    EXPECT_EQ(calls(), (std::vector<Call>{{"my-setter", "--mode", "centre fit", "$HOME", bitmap}}));
    EXPECT_TRUE(copies().isEmpty());

    tool("my-setter", "exit 3");
    EXPECT_FALSE(set());
    EXPECT_EQ(errorLines(), 1) << err;
    command = "not-installed";
    EXPECT_FALSE(set());
    EXPECT_NE(err.find("WallpaperCommand"), std::string::npos) << err;
}

// sway draws the background of its own configuration above any swaybg beside it, so sway itself is
// told; its command parser and shell-like expansion must see nothing in the path but a path.
TEST_F(WallpaperSetter, SwayIsToldThroughSwaymsgWithAPlainPath) {
    TempDir runtime;
    struct Case {
        const char* what;
        const char* folder;
        std::string runtimeDir;
        const char* swaymsgBody;
        bool swaymsg;  // swaymsg is run
        bool linked;   // the picture reaches sway through a link in the runtime folder
        bool fallback; // swaybg is started
    };
    const std::vector<Case> cases = {
        {"plain folder", "plain/", runtime.str(), "", true, false, false},
        {"hostile folder", HostileFolder, runtime.str(), "", true, true, false},
        {"sway refuses", "plain/", runtime.str(), "exit 2", true, false, true},
        {"no plain place for the link", HostileFolder, data.str() + HostileFolder, "", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(tools.path());
        std::filesystem::create_directories(tools.path());
        session.set("SWAYSOCK", "/run/user/1000/sway-ipc.sock"); // sway's own mark, with no XDG_CURRENT_DESKTOP
        session.set("WAYLAND_DISPLAY", "wayland-1");
        session.set("XDG_RUNTIME_DIR", c.runtimeDir);
        session.set("XDG_CACHE_HOME", std::nullopt);
        session.set("HOME", data.str() + HostileFolder);
        useFolder(c.folder);
        tool("swaymsg", c.swaymsgBody);
        tool("swaybg");
        ASSERT_TRUE(set()) << err;

        std::vector<Call> log = calls();
        // swaybg runs detached: its call may come a little later.
        for (int i = 0; i < 200 && c.fallback && (log.empty() || log.back()[0] != "swaybg"); ++i) {
            QThread::msleep(10);
            log = calls();
        }
        const std::string copy = onlyCopy();
        const bool swaymsgRan = !log.empty() && log[0][0] == "swaymsg";
        ASSERT_EQ(swaymsgRan, c.swaymsg);
        if (swaymsgRan) {
            ASSERT_EQ(log[0].size(), 6u);
            EXPECT_EQ((Call{log[0][1], log[0][2], log[0][3], log[0][5]}), (Call{"output", "*", "bg", "center"}));
            const std::string path = log[0][4];
            EXPECT_EQ(path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-"),
                      std::string::npos)
                << path;
            EXPECT_EQ(path.rfind(c.runtimeDir, 0) == 0, c.linked) << path;
            EXPECT_EQ(std::filesystem::canonical(path), std::filesystem::canonical(copy));
        }
        EXPECT_EQ(!log.empty() && log.back()[0] == "swaybg", c.fallback);
    }
    EXPECT_FALSE(shellRan());
}

// Slow tools add up (Plasma's fallbacks, one xfconf call per backdrop and monitor): the whole setting
// shares one budget, and the quit waits no longer than that.
TEST_F(WallpaperSetter, OneBudgetForEveryToolFallbackAndBackdrop) {
    std::string eightBackdrops = "[ \"$3\" = -l ] && { printf '%s\\n'";
    for (int i = 0; i < 8; ++i)
        eightBackdrops += " /backdrop/screen0/monitor" + std::to_string(i) + "/workspace0/last-image";
    eightBackdrops += "; exit 0; }\n/bin/sleep 0.5";
    struct Case {
        const char* desktop;
        std::vector<std::pair<const char*, std::string>> tools;
        std::size_t callsWithoutBudget;
    };
    const std::string slowFailure = "/bin/sleep 1; exit 1";
    const std::vector<Case> cases = {
        {"XFCE", {{"xfconf-query", eightBackdrops}}, 17},
        {"KDE",
         {{"qdbus6", slowFailure},
          {"qdbus-qt6", slowFailure},
          {"qdbus", slowFailure},
          {"qdbus-qt5", slowFailure},
          {"dbus-send", slowFailure},
          {"plasma-apply-wallpaperimage", slowFailure}},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        std::filesystem::remove_all(tools.path());
        std::filesystem::create_directories(tools.path());
        session.set("XDG_CURRENT_DESKTOP", c.desktop);
        for (const auto& [name, body] : c.tools)
            tool(name, body);
        const auto start = std::chrono::steady_clock::now();
        set(1500ms);
        // Generous for a loaded machine, and still far below what the tools would take one by one.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
        EXPECT_LT(calls().size(), c.callsWithoutBudget);
        EXPECT_EQ(errorLines(), 1) << err;
        EXPECT_NE(err.find("did not finish within the 1500 ms"), std::string::npos) << err;
    }
}

// The portal gets the picture as an open file, without a preview, for the background only; inside a
// sandbox before the desktop's tools, elsewhere only when none of them could do it.
TEST_F(WallpaperSetter, ThePortalSetsItInASandboxOrWhereNoToolApplies) {
    PrivateBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    struct Case {
        const char* what;
        const char* desktop;
        bool sandboxed;
        std::optional<uint> response;
        bool done;
        bool portalAsked;
        std::size_t toolCalls;
    };
    const std::vector<Case> cases = {
        {"sandbox", "GNOME", true, 0u, true, true, 0},
        {"the desktop's settings work", "GNOME", false, 0u, true, false, 0},
        {"no tool applies", "", false, 0u, true, true, 0},
        {"the portal says no", "", false, 2u, false, true, 0},
        {"the portal never answers", "", false, std::nullopt, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(tools.path() / "log");
        session.set("XDG_CURRENT_DESKTOP", c.desktop);
        FakeWallpaperPortal portal(bus.address(), c.response);
        ASSERT_TRUE(portal.registered());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(set(1s, WallpaperPortal(bus.address(), c.sandboxed)), c.done) << err;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
        EXPECT_EQ(calls().size(), c.toolCalls);
        EXPECT_EQ(errorLines(), c.done ? 0 : 1) << err;

        const std::vector<PortalCall> asked = portal.calls();
        ASSERT_EQ(asked.size(), c.portalAsked ? 1u : 0u);
        if (!c.portalAsked)
            continue;
        EXPECT_EQ(asked[0].parentWindow, QString());
        EXPECT_EQ(asked[0].options.value(QStringLiteral("show-preview")), QVariant(false));
        EXPECT_EQ(asked[0].options.value(QStringLiteral("set-on")), QVariant(QStringLiteral("background")));
        QFile copy(QString::fromStdString(c.done ? onlyCopy() : bitmap));
        if (c.done) {
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(asked[0].picture, copy.readAll());
        } else {
            EXPECT_TRUE(asked[0].picture.startsWith("\x89PNG")) << "the PNG copy, since removed";
        }
    }
}

// A session bus that takes the connection and never speaks (a stopped daemon) would block D-Bus for
// good, the program's exit included: it costs no more than the budget, and the exit stays free.
TEST_F(WallpaperSetter, ABusThatNeverAnswersCostsOnlyTheBudget) {
    const std::string socketPath = tools.str() + "silent-bus";
    ASSERT_TRUE(listenSilently(socketPath));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(set(1s, WallpaperPortal(QStringLiteral("unix:path=") + QString::fromStdString(socketPath), true)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    EXPECT_NE(err.find("the desktop portal did not finish"), std::string::npos) << err;
    // Left open until the test program ends, as a hung daemon would be: an exit that waits on the
    // bus never comes.
}

namespace {

// The dconf service, which GNOME's session starts on demand, and its command-line tool, found where
// the system keeps them: the tests' PATH holds only their fake tools.
constexpr const char* DconfService = "/usr/libexec/dconf-service";
QString dconfTool() {
    return QStandardPaths::findExecutable(QStringLiteral("dconf"),
                                          {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
}

// The service has taken its name on the bus at address, within a few seconds.
bool serviceAppears(const QString& address, const QString& service) {
    const QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("dconf-watch"));
    for (int i = 0; i < 200; ++i) {
        if (bus.interface() && bus.interface()->isServiceRegistered(service))
            return true;
        QThread::msleep(10);
    }
    return false;
}

// GIO picks its backend once per process: a test of dconf runs in a fresh process of this test
// program, where body runs after GIO is told to use dconf. The test passes when body returns true
// and the process then ends normally, with whatever GIO still waits for left behind.
struct WithDconf : WallpaperSetter {
    void inFreshProcess(const std::function<bool()>& body) {
        if (!QFileInfo(QString::fromLatin1(DconfService)).isExecutable() || dconfTool().isEmpty())
            GTEST_SKIP() << "dconf is not installed";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                env.set("GSETTINGS_BACKEND", "dconf");
                const bool passed = body();
                std::fprintf(stderr, "%s", err.c_str());
                std::exit(passed ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
};

} // namespace

// A settings service that takes the connection and never answers costs the budget, and the program
// still ends as usual.
TEST_F(WithDconf, ASilentSettingsServiceCostsOnlyTheBudget) {
    const std::string socketPath = tools.str() + "silent-bus";
    ASSERT_TRUE(listenSilently(socketPath));
    session.set("XDG_CURRENT_DESKTOP", "GNOME");
    inFreshProcess([&] {
        env.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socketPath);
        const auto start = std::chrono::steady_clock::now();
        const bool done = set(500ms);
        return !done && std::chrono::steady_clock::now() - start < 3s && errorLines() == 1 &&
               err.find("(GSettings) did not finish within the 500 ms") != std::string::npos;
    });
}

// An administrator's lock on the picture key: the route failed. The dark style took the new copy,
// so the one the light style shows and the new one both stay.
TEST_F(WithDconf, ALockedPictureKeyFailsAndKeepsEveryCopy) {
    session.set("XDG_CURRENT_DESKTOP", "GNOME");
    const std::string keys = tools.str() + "locked.d/";
    std::filesystem::create_directories(keys + "locks");
    tools.write("locked.d/00-site",
                "[org/gnome/desktop/background]\npicture-uri='file:///usr/share/backgrounds/site.png'\n");
    tools.write("locked.d/locks/00-site", "/org/gnome/desktop/background/picture-uri\n");
    ASSERT_TRUE(RunTool(dconfTool(),
                        {QStringLiteral("compile"), QString::fromStdString(tools.str() + "site.db"),
                         QString::fromStdString(keys)},
                        5s)
                    .ok());
    env.set("DCONF_PROFILE", tools.write("profile", "user-db:user\nfile-db:" + tools.str() + "site.db\n"));
    std::filesystem::create_directories(tools.path() / "runtime");
    std::filesystem::permissions(tools.path() / "runtime", std::filesystem::perms::owner_all);
    env.set("XDG_RUNTIME_DIR", tools.str() + "runtime");
    const QDir folder = QFileInfo(QString::fromStdString(bitmap)).absoluteDir();
    const QString shown = QStringLiteral("Orbe-1703462400000.png");
    QFile(folder.filePath(shown)).open(QIODevice::WriteOnly);

    inFreshProcess([&] {
        PrivateBus bus;
        env.set("DBUS_SESSION_BUS_ADDRESS", bus.address().toStdString());
        StartedTool service(QString::fromLatin1(DconfService), {});
        if (!serviceAppears(bus.address(), QStringLiteral("ca.desrt.dconf")))
            return false;
        const bool done = set();
        const ToolResult dark = RunTool(
            dconfTool(), {QStringLiteral("read"), QStringLiteral("/org/gnome/desktop/background/picture-uri-dark")}, 2s,
            true);
        QStringList names = copies();
        const bool bothStay = names.removeAll(shown) == 1 && names.size() == 1;
        return !done && errorLines() == 1 && err.find("picture-uri is locked") != std::string::npos && bothStay &&
               dark.output.contains(names[0].toUtf8());
    });
}
