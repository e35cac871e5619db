// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session/XdgSessionStartup.h"

#include "platform/session/DesktopTools.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <utility>

namespace dayscape {

namespace {

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QStringList unitNames(const std::vector<std::string>& units) {
    QStringList names;
    for (const std::string& unit : units)
        names << fromUtf8(unit);
    return names;
}

// A file name of its own: never a path into another folder.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

} // namespace

// Asks nothing yet: the marker file and the user manager are looked at when session() is first
// called.
XdgSessionStartup::XdgSessionStartup(Environment environment, QString sandboxMarker, std::chrono::milliseconds timeout)
    : m_environment(std::move(environment)), m_sandboxMarker(std::move(sandboxMarker)), m_timeout(timeout) {}

// Ends in a slash, so callers append a bare file name: HOME=/home/me gives
// /home/me/.config/autostart/. It is empty when neither variable holds an absolute path, and
// callers must check that before building a path, or the name would land in the current folder.
QString XdgSessionStartup::folderOf(StartupPlace place) const {
    // As the XDG base directories say: a relative XDG_CONFIG_HOME is ignored.
    QString base;
    const std::optional<std::string> config = m_environment("XDG_CONFIG_HOME");
    if (config && !config->empty() && config->front() == '/') {
        base = fromUtf8(*config);
    } else {
        const std::optional<std::string> home = m_environment("HOME");
        if (!home || home->empty() || home->front() != '/')
            return {};
        base = fromUtf8(*home) + QStringLiteral("/.config");
    }
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + (place == StartupPlace::Autostart ? QStringLiteral("autostart/") : QStringLiteral("systemd/user/"));
}

// The first answer is kept for the life of the object, so later calls start no process and a
// manager that comes or goes afterwards is not noticed.
StartupSession XdgSessionStartup::session() {
    if (m_session)
        return *m_session;
    StartupSession session;
    // Inside these the folders are the sandbox's own, and nothing outside reads them.
    session.sandboxed = QFileInfo::exists(m_sandboxMarker) || m_environment("FLATPAK_ID").has_value() ||
                        m_environment("SNAP").has_value();
    // systemctl is not run inside a sandbox, nor when there is no folder to put units in.
    if (!session.sandboxed && !folderOf(StartupPlace::UserUnits).isEmpty()) {
        const Answer state = systemctl({QStringLiteral("is-system-running")});
        // A degraded manager prints "degraded" and exits with a failure: ok is false but answered
        // is true, so it counts as a manager.
        const QString word = state.output.trimmed();
        // is-system-running fails for a degraded manager too: the word tells whether one answered.
        session.userManager =
            state.answered && !word.isEmpty() && word != QLatin1String("offline") && word != QLatin1String("unknown");
    }
    m_session = session;
    return session;
}

// On false, text is left as it was; on true it holds the file's bytes unchanged, and an empty file
// gives an empty text.
bool XdgSessionStartup::read(StartupPlace place, const std::string& name, std::string& text) {
    const QString folder = folderOf(place);
    if (folder.isEmpty() || !isPlainName(name))
        return false;
    QFile file(folder + fromUtf8(name));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    text.assign(bytes.constData(), std::size_t(bytes.size()));
    return true;
}

// Missing parent folders are made on the way. Each false comes with a reason in error, which is
// left alone on success.
bool XdgSessionStartup::write(StartupPlace place, const std::string& name, const std::string& text,
                              std::string& error) {
    const QString folder = folderOf(place);
    if (folder.isEmpty() || !isPlainName(name)) {
        error = "no configuration folder (XDG_CONFIG_HOME and HOME are unset)";
        return false;
    }
    if (!QDir().mkpath(folder)) {
        error = "cannot make the folder " + folder.toStdString();
        return false;
    }
    // Whole or not at all: the session never reads half an entry.
    QSaveFile file(folder + fromUtf8(name));
    // The chain stops at the first failure: after a short write commit() is not reached, QSaveFile
    // drops its temporary file and an earlier entry stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
        !file.commit()) {
        error = file.errorString().toStdString();
        return false;
    }
    return true;
}

// The aim is that the entry is gone, so having nothing to remove counts as success, also without a
// folder.
bool XdgSessionStartup::remove(StartupPlace place, const std::string& name, std::string& error) {
    const QString folder = folderOf(place);
    if (folder.isEmpty() || !isPlainName(name))
        return true;
    QFile file(folder + fromUtf8(name));
    // exists() follows links and is false for a dangling one, so links are checked for first;
    // remove() then deletes the link and not its target.
    if (!QFileInfo(file.fileName()).isSymLink() && !file.exists())
        return true;
    if (!file.remove()) {
        error = file.errorString().toStdString();
        return false;
    }
    return true;
}

// Folders usually carry the execute bit too, hence the isFile() check; a link is judged by its
// target.
bool XdgSessionStartup::programExists(const std::string& path) {
    const QFileInfo info(fromUtf8(path));
    return info.isFile() && info.isExecutable();
}

// answered means systemctl ran to a normal end, ok that it also exited with 0. The timeout counts
// separately for starting and for finishing, so a call can take up to twice as long, plus a second
// after a kill.
XdgSessionStartup::Answer XdgSessionStartup::systemctl(const QStringList& arguments) const {
    const QString program = FindTool(QStringLiteral("systemctl"));
    if (program.isEmpty())
        return {false, false, {}, QStringLiteral("systemctl is not installed")};
    QProcess process;
    process.setProgram(program);
    process.setArguments(QStringList{QStringLiteral("--user"), QStringLiteral("--no-ask-password")} + arguments);
    // With no input and no password prompt, systemctl cannot sit waiting for a user.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(int(m_timeout.count())))
        return {false, false, {}, QStringLiteral("systemctl did not start")};
    if (!process.waitForFinished(int(m_timeout.count()))) {
        process.kill();
        // Collects the killed process within a second; destroying a QProcess that still runs would
        // wait for it much longer.
        process.waitForFinished(1000);
        return {false, false, {}, QStringLiteral("the user manager did not answer in time")};
    }
    Answer answer{
        process.exitStatus() == QProcess::NormalExit, false, QString::fromUtf8(process.readAllStandardOutput()), {}};
    answer.ok = answer.answered && process.exitCode() == 0;
    // Only the first line is kept, as a short reason. When a failed call wrote no error, the first
    // line of its output stands in.
    answer.error = QString::fromUtf8(process.readAllStandardError()).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (!answer.ok && answer.error.isEmpty())
        answer.error = answer.output.trimmed().section(QLatin1Char('\n'), 0, 0);
    return answer;
}

// The manager works from the units it has loaded; this makes it read those changed through write()
// or remove().
bool XdgSessionStartup::reload(std::string& error) {
    const Answer answer = systemctl({QStringLiteral("daemon-reload")});
    if (!answer.ok)
        error = answer.error.toStdString();
    return answer.ok;
}

// --now also starts the units at once. All go in one call, so there is one answer for the whole
// list.
bool XdgSessionStartup::enable(const std::vector<std::string>& units, std::string& error) {
    const Answer answer = systemctl(QStringList{QStringLiteral("enable"), QStringLiteral("--now")} + unitNames(units));
    if (!answer.ok)
        error = answer.error.toStdString();
    return answer.ok;
}

// The result is that of the last way tried. After a refusal error keeps systemctl's message even
// when the links then go and true is returned, so callers must go by the return value.
bool XdgSessionStartup::disable(const std::vector<std::string>& units, std::string& error) {
    if (session().userManager) {
        const Answer answer =
            systemctl(QStringList{QStringLiteral("disable"), QStringLiteral("--now")} + unitNames(units));
        if (answer.ok)
            return true;
        error = answer.error.toStdString();
    }
    // Without a manager to ask (or one that refused), the links that enabled the units go by hand,
    // so that a session with a manager later finds nothing left of them.
    return removeLinksTo(units, error);
}

// Enabling a unit puts a link to it in a folder such as default.target.wants, which is what this
// undoes. A link that cannot be removed does not stop the others; error then names the last such
// link.
bool XdgSessionStartup::removeLinksTo(const std::vector<std::string>& units, std::string& error) const {
    const QString folder = folderOf(StartupPlace::UserUnits);
    if (folder.isEmpty())
        return true;
    bool removed = true;
    // Only folders directly inside the unit folder are visited, as the iterator is not told to go
    // deeper.
    QDirIterator wants(folder, {QStringLiteral("*.wants"), QStringLiteral("*.requires")},
                       QDir::Dirs | QDir::NoDotAndDotDot);
    while (wants.hasNext()) {
        const QString wantsFolder = wants.next();
        for (const std::string& unit : units) {
            const QString link = wantsFolder + QLatin1Char('/') + fromUtf8(unit);
            // symLinkTarget() is absolute even for a relative link, so both ways of writing the
            // link compare equal to the unit's path.
            const QFileInfo info(link);
            // Only a link to this folder's unit of that name: a user's link elsewhere stays.
            if (!info.isSymLink() || QFileInfo(info.symLinkTarget()).absoluteFilePath() !=
                                         QFileInfo(folder + fromUtf8(unit)).absoluteFilePath())
                continue;
            if (!QFile::remove(link)) {
                error = "cannot remove " + link.toStdString();
                removed = false;
            }
        }
    }
    return removed;
}

// The first entry is the program and the others go to it as they are, without a shell, so blanks
// need no quoting. The program outlives this one; true says only that it started.
bool XdgSessionStartup::launch(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return false;
    QStringList rest;
    for (std::size_t i = 1; i < arguments.size(); ++i)
        rest << fromUtf8(arguments[i]);
    return QProcess::startDetached(fromUtf8(arguments.front()), rest);
}

} // namespace dayscape
