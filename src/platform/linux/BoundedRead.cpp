// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/BoundedRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayscape {

namespace {

// Closes the descriptor on every way out of ReadAtMost; a failed open leaves fd negative, and
// there is nothing to close.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// A limit of whole megabytes is named in MB, any other in bytes: 2097152 gives "2 MB", 1500 gives
// "1500 bytes".
std::string tooLarge(std::size_t limit) {
    constexpr std::size_t Megabyte = std::size_t{1} << 20;
    return "it holds more than " +
           (limit % Megabyte == 0 ? std::to_string(limit / Megabyte) + " MB" : std::to_string(limit) + " bytes");
}

} // namespace

std::optional<std::string> ReadAtMost(const std::string& path, std::size_t limit, std::string& error) {
    const Descriptor in{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)};
    struct stat status {};
    if (in.fd < 0 || ::fstat(in.fd, &status) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    // A directory opens read-only without error, so it is turned away here with the system's own
    // text.
    if (S_ISDIR(status.st_mode)) {
        error = std::strerror(EISDIR);
        return std::nullopt;
    }
    const bool regular = S_ISREG(status.st_mode);
    // Only a regular file's size is known beforehand; pipes and devices are measured as they are
    // read.
    if (regular && static_cast<unsigned long long>(status.st_size) > limit) {
        error = tooLarge(limit);
        return std::nullopt;
    }
    // Room for all that may come, so the text is never copied as it grows; pages not written take
    // no memory.
    std::string bytes;
    bytes.reserve(regular ? static_cast<std::size_t>(status.st_size) + 1 : limit + 1);
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in.fd, chunk, sizeof chunk);
        // A signal came before any data: nothing is lost by reading again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0)
            return bytes;
        // Checked before appending, this also catches a file that grew after fstat. With limit 10
        // and 8 bytes held, 2 more pass and 3 are refused.
        if (bytes.size() + static_cast<std::size_t>(n) > limit) {
            error = tooLarge(limit);
            return std::nullopt;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
}

} // namespace dayscape
