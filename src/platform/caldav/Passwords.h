// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the password of a CalDAV login comes from: the desktop's keyring (the Secret Service,
// through QtKeychain), else ~/.netrc, else the terminal, without echo, when standard input is one.
// A password typed there is kept in the keyring once the server took it. None is ever written to a
// file of Dayscape's.

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace dayscape::caldav {

struct Login {
    // Where the password came from, for the message of a refused login.
    enum class Source { Keyring, Netrc, Terminal };
    QString user;
    QString password;
    Source source = Source::Netrc;
};

// The keyring's entry of a login: the URL's user, host and port.
QString KeyringKey(const QString& user, const QUrl& url);

// The keyring through QtKeychain; each call waits for its answer in a local event loop.
struct Keyring {
    enum class Result { Found, Missing, NoKeyring };
    static Result read(const QString& key, QString& password, QString& error);
    static bool write(const QString& key, const QString& password, QString& error);
};

// The login of a .netrc text for host: the "machine host" entry whose login is user (any login when
// user is ""), else the "default" entry; nothing when neither has a password.
std::optional<Login> NetrcLogin(const QByteArray& netrc, const QString& host, const QString& user);

struct PasswordSources {
    QString netrcFile;                                                // ~/.netrc
    std::function<std::optional<QString>(const QString& prompt)> ask; // the terminal; empty when there is none
    bool keyring = true;
};

// The login for url (its user is the URL's, else the .netrc's); nothing when no source has one.
std::optional<Login> FindLogin(const QUrl& url, const PasswordSources& sources);

// Asks on the terminal without echo: nothing when standard input is no terminal or nothing was typed.
std::optional<QString> AskOnTerminal(const QString& prompt);

} // namespace dayscape::caldav
