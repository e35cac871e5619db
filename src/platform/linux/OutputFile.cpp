// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayscape {

namespace {

constexpr std::size_t BufferBytes = 1 << 16;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == path.npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

OutputFile::OutputFile(std::string path) : m_path(std::move(path)) {}

OutputFile::~OutputFile() {
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

bool OutputFile::failed(int code) {
    m_error = std::strerror(code);
    return false;
}

bool OutputFile::open() {
    struct stat target {};
    const bool exists = ::stat(m_path.c_str(), &target) == 0;
    if (exists && !S_ISREG(target.st_mode)) {
        if (S_ISDIR(target.st_mode))
            return failed(EISDIR);
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        return m_fd >= 0 || failed(errno);
    }
    // A link is followed, so that it goes on naming the file that is replaced.
    std::string real = m_path;
    if (exists) {
        char resolved[PATH_MAX];
        if (::realpath(m_path.c_str(), resolved))
            real = resolved;
    }
    const std::string base = real.substr(real.rfind('/') == real.npos ? 0 : real.rfind('/') + 1);
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temporary =
            folderOf(real) + "/." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        // The user's umask applies to a new file, as it would to the target made by any program.
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST) {
            const int code = errno;
            m_temporary.clear();
            return failed(code);
        }
    }
    if (m_fd < 0) {
        m_temporary.clear();
        return failed(EEXIST);
    }
    if (exists && ::fchmod(m_fd, target.st_mode & 07777) != 0)
        return failed(errno);
    m_path = real;
    return true;
}

bool OutputFile::flush() {
    std::size_t done = 0;
    while (done < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return failed(n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
    m_buffer.clear();
    return true;
}

bool OutputFile::write(std::string_view bytes) {
    if (m_fd < 0)
        return failed(EBADF);
    m_buffer.append(bytes);
    return m_buffer.size() < BufferBytes || flush();
}

bool OutputFile::commit() {
    if (m_fd < 0)
        return failed(EBADF);
    if (!flush())
        return false;
    if (m_temporary.empty()) {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 || errno == EINTR || failed(errno);
    }
    // On the disk before it takes the target's name, so that a crash leaves the old file or the new.
    if (::fsync(m_fd) != 0)
        return failed(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        return failed(errno);
    if (::rename(m_temporary.c_str(), m_path.c_str()) != 0)
        return failed(errno);
    m_temporary.clear();
    // The rename itself reaches the disk with the folder's own flush.
    const int folder = ::open(folderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

} // namespace dayscape
