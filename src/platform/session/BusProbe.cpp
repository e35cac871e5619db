// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session/BusProbe.h"

#include <QDeadlineTimer>
#include <QFileInfo>

#include <cerrno>
#include <cstddef>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>

namespace dayscape {

namespace {

// A socket name already percent-decoded; an abstract one is held without its leading zero byte.
struct UnixSocket {
    QString path;
    bool abstract = false;
};

// The socket of the first "unix:" entry that names one by path or abstract name.
std::optional<UnixSocket> unixSocketOf(const QString& address) {
    for (const QString& entry : address.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!entry.startsWith(QStringLiteral("unix:")))
            continue;
        // For "unix:path=/run/user/1000/bus,guid=12ab" the first pair matches and the guid is not
        // looked at. An entry with neither key falls through to the next entry.
        for (const QString& pair : entry.mid(5).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const qsizetype equals = pair.indexOf(QLatin1Char('='));
            const QString key = pair.left(equals);
            const QString value = QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1).toUtf8()));
            // A pair without "=" has equals at -1 and one with an empty key has 0; both are passed
            // over.
            if (equals > 0 && (key == QStringLiteral("path") || key == QStringLiteral("abstract")))
                return UnixSocket{value, key == QStringLiteral("abstract")};
        }
    }
    return std::nullopt;
}

int left(const QDeadlineTimer& deadline) { return int(std::max<qint64>(deadline.remainingTime(), 1)); }

} // namespace

QString SessionBusAddress() {
    const QString fromEnvironment = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString socket = runtime + QStringLiteral("/bus");
    // An unset XDG_RUNTIME_DIR would leave just "/bus" to look for; requiring a leading slash in
    // the variable itself rules that out.
    if (runtime.startsWith(QLatin1Char('/')) && QFileInfo::exists(socket))
        return QStringLiteral("unix:path=") + socket;
    return {};
}

BusState ProbeBus(const QString& address, int timeoutMs) {
    const std::optional<UnixSocket> target = unixSocketOf(address);
    if (!target)
        return BusState::Unknown;
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    const QByteArray path = target->path.toLocal8Bit();
    const qsizetype offset = target->abstract ? 1 : 0; // an abstract name starts with a zero byte
    // With the 108 bytes Linux gives sun_path, a file path may take 107 bytes, which leaves room
    // for its terminator, and an abstract name 106 after its zero byte.
    if (path.isEmpty() || path.size() + offset >= qsizetype(sizeof(name.sun_path)))
        return BusState::Absent;
    std::copy(path.begin(), path.end(), name.sun_path + offset);
    // Every byte within the length belongs to an abstract name, so no terminator is counted for
    // it. The path "/run/user/1000/bus" counts 18 bytes plus 1, on top of the offset of sun_path.
    // The zero bytes come from the cleared structure.
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (target->abstract ? 0 : 1));

    const QDeadlineTimer deadline(std::max(timeoutMs, 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return BusState::Absent;
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } closer{fd};
    // Waits within what is left of the one deadline. A hang-up or error reported without the
    // requested event does not count as ready.
    auto ready = [&](short events) {
        pollfd watch{fd, events, 0};
        return ::poll(&watch, 1, left(deadline)) == 1 && (watch.revents & events);
    };
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&name), length) != 0 &&
        (errno != EINPROGRESS || !ready(POLLOUT)))
        return BusState::Absent;
    // The handshake starts with one zero byte; an AUTH without mechanism is always rejected at once.
    static constexpr char hello[] = "\0AUTH\r\n";
    // The array ends with a terminator that must not be sent: 7 of its 8 bytes go out.
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
    // process.
    if (::send(fd, hello, sizeof(hello) - 1, MSG_NOSIGNAL) != qsizetype(sizeof(hello) - 1) || !ready(POLLIN))
        return BusState::Silent;
    char reply[64];
    // Any byte counts as an answer, whatever it says; 0 means the peer closed the connection
    // without speaking.
    return ::recv(fd, reply, sizeof(reply), 0) > 0 ? BusState::Answers : BusState::Silent;
}

} // namespace dayscape
