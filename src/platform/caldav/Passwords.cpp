// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/caldav/Passwords.h"

#include <QEventLoop>
#include <QFile>

#include <qt6keychain/keychain.h>

#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace dayscape::caldav {

namespace {

// Finds the login for a CalDAV URL by trying its sources in a fixed order and stopping at the
// first that answers. FindLogin drives this: the keyring under the key KeyringKey builds, then the
// .netrc text through NetrcLogin, then the caller's ask function. The Keyring calls turn
// QtKeychain's asynchronous jobs into blocking ones through waitFor. Reads and writes must build
// the key the same way, or a stored password is not found again.
const QString KeyringService = QStringLiteral("Dayscape CalDAV");

// Connects before starting, so that finished cannot be emitted unheard. The nested loop goes on
// dispatching the thread's other events, so unrelated slots may run before this returns.
template <typename Job> void waitFor(Job& job) {
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

QList<QByteArray> tokensOf(const QByteArray& text) {
    QList<QByteArray> tokens;
    for (const QByteArray& line : text.split('\n')) {
        // A line that starts with # is a comment; macdef bodies are not logins and are rare enough
        // to be read as words.
        if (line.trimmed().startsWith('#'))
            continue;
        // simplified() makes tabs and runs of blanks one space; a blank line still yields one
        // empty piece, dropped below.
        for (const QByteArray& token : line.simplified().split(' ')) {
            if (!token.isEmpty())
                tokens.push_back(token);
        }
    }
    return tokens;
}

} // namespace

QString KeyringKey(const QString& user, const QUrl& url) {
    QString key = user + QLatin1Char('@') + url.host();
    // port() is -1 when the URL names none, so a default port is not filled in: "ann@host", but
    // "ann@host:8443". The path plays no part, so collections of one host share an entry.
    if (url.port() != -1)
        key += QLatin1Char(':') + QString::number(url.port());
    return key;
}

Keyring::Result Keyring::read(const QString& key, QString& password, QString& error) {
    QKeychain::ReadPasswordJob job(KeyringService);
    // The job lives on the stack and is read after it finished; by default QtKeychain would delete
    // it itself.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(key);
    waitFor(job);
    switch (job.error()) {
    case QKeychain::NoError: password = job.textData(); return Result::Found;
    case QKeychain::EntryNotFound: return Result::Missing;
    default: error = job.errorString(); return Result::NoKeyring;
    }
}

bool Keyring::write(const QString& key, const QString& password, QString& error) {
    QKeychain::WritePasswordJob job(KeyringService);
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(key);
    job.setTextData(password);
    waitFor(job);
    if (job.error() == QKeychain::NoError)
        return true;
    error = job.errorString();
    return false;
}

// A matching machine entry is returned at once, while the first usable default is only remembered,
// so a machine entry further down still wins over it.
std::optional<Login> NetrcLogin(const QByteArray& netrc, const QString& host, const QString& user) {
    const QList<QByteArray> tokens = tokensOf(netrc);
    std::optional<Login> fallback;
    for (qsizetype i = 0; i < tokens.size();) {
        const bool machine = tokens[i] == "machine" && i + 1 < tokens.size();
        const bool isDefault = tokens[i] == "default";
        if (!machine && !isDefault) {
            ++i;
            continue;
        }
        const QString name = machine ? QString::fromUtf8(tokens[i + 1]) : QString();
        i += machine ? 2 : 1;
        Login login;
        bool hasPassword = false;
        // Values are skipped together with their keyword, so a password that reads "default" does
        // not end the entry. Unknown words, or a keyword with nothing after it, are passed one at
        // a time.
        while (i < tokens.size() && tokens[i] != "machine" && tokens[i] != "default") {
            if (tokens[i] == "login" && i + 1 < tokens.size()) {
                login.user = QString::fromUtf8(tokens[i + 1]);
                i += 2;
            } else if (tokens[i] == "password" && i + 1 < tokens.size()) {
                login.password = QString::fromUtf8(tokens[i + 1]);
                hasPassword = true;
                i += 2;
            } else {
                ++i;
            }
        }
        // For user ann, an entry of bob is passed over, while one without a login fits and takes
        // her name below.
        if (!hasPassword || (!user.isEmpty() && !login.user.isEmpty() && login.user != user))
            continue;
        if (login.user.isEmpty())
            login.user = user;
        login.source = Login::Source::Netrc;
        if (machine && name.compare(host, Qt::CaseInsensitive) == 0)
            return login;
        if (isDefault && !fallback)
            fallback = login;
    }
    return fallback;
}

std::optional<Login> FindLogin(const QUrl& url, const PasswordSources& sources) {
    const QString user = url.userName();
    if (sources.keyring && !user.isEmpty()) {
        QString password;
        QString error;
        // Missing and NoKeyring both fall through to the next source; the error text is dropped.
        if (Keyring::read(KeyringKey(user, url), password, error) == Keyring::Result::Found)
            return Login{user, password, Login::Source::Keyring};
    }
    QFile netrc(sources.netrcFile);
    if (!sources.netrcFile.isEmpty() && netrc.open(QIODevice::ReadOnly)) {
        // Reads at most 1 MiB (1 << 20 bytes); entries beyond that are not seen.
        if (std::optional<Login> login = NetrcLogin(netrc.read(1 << 20), url.host(), user))
            return login;
    }
    if (sources.ask && !user.isEmpty()) {
        if (std::optional<QString> typed = sources.ask(QStringLiteral("Password for %1: ").arg(KeyringKey(user, url))))
            return Login{user, *typed, Login::Source::Terminal};
    }
    return std::nullopt;
}

std::optional<QString> AskOnTerminal(const QString& prompt) {
    if (!isatty(STDIN_FILENO))
        return std::nullopt;
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0)
        return std::nullopt;
    termios quiet = saved;
    // Only the echo is turned off; the other terminal settings stay as they were.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    std::fputs(qPrintable(prompt), stderr);
    std::fflush(stderr);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    std::string line;
    char c = 0;
    // End of input or a read error ends the line as a newline does, and what came before it is
    // kept.
    while (read(STDIN_FILENO, &c, 1) == 1 && c != '\n')
        line += c;
    // Must be reached however the loop ends, or the shell is left without echo; hence no return in
    // between.
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fputc('\n', stderr);
    if (line.empty())
        return std::nullopt;
    return QString::fromStdString(line);
}

} // namespace dayscape::caldav
