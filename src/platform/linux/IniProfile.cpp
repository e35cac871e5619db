// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/IniProfile.h"

#include "core/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayscape {

namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a write must replace: a settings file that is a symbolic link stays one, so the link is
// followed to its final target (which need not exist yet).
std::string followLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n <= 0)
            return path;
        target.resize(static_cast<std::size_t>(n));
        path = target.front() == '/' ? target : folderOf(path) + "/" + target;
    }
    return path;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool readAll(int fd, std::string& out) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

// Names that would not read back as the same section or key: a line break splits the line, "]" ends
// a section name, "=" ends a key name, a key starting with "[" or ";" reads as a header or comment.
bool validNames(std::string_view section, std::string_view key) {
    auto hasBreak = [](std::string_view text) {
        return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos;
    };
    return !hasBreak(section) && !hasBreak(key) && section.find(']') == section.npos && key.find('=') == key.npos &&
           !key.starts_with('[') && !key.starts_with(';');
}

// Temporary files exist only while their writer holds the lock; one found under the lock was left by
// a writer that was killed, and is removed so that crashes do not pile them up.
void removeLeftovers(const std::string& folder, const std::string& base) {
    const std::string prefix = "." + base + ".";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".tmp"))
            ::unlink(entry.path().c_str());
    }
}

class FileLock {
public:
    explicit FileLock(const std::string& path) : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        if (m_fd >= 0) {
            int result;
            while ((result = flock(m_fd, LOCK_EX)) != 0 && errno == EINTR) {
            }
            if (result != 0) {
                ::close(m_fd);
                m_fd = -1;
            }
        }
    }
    ~FileLock() {
        if (m_fd >= 0)
            ::close(m_fd); // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd;
};

} // namespace

bool IniProfileService::Stamp::operator==(const Stamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
}

IniProfileService::Stamp IniProfileService::stampOf(const struct stat& st) {
    return Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

IniProfileService::IniProfileService(std::string configDirectory)
    : IniProfileService(std::move(configDirectory), m_ownReporter) {}

IniProfileService::IniProfileService(std::string configDirectory, Reporter& reporter)
    : m_dir(std::move(configDirectory)), m_reporter(reporter) {
    if (m_dir.empty())
        m_dir = "./";
    else if (m_dir.back() != '/')
        m_dir += '/';
}

// A failed write is told to the user, each distinct failure once per run.
void IniProfileService::reportFailure(const std::string& path, const std::string& what, int error) const {
    std::string line = "dayscape: cannot save " + path + ": " + what;
    if (error != 0)
        line += std::string(": ") + std::strerror(error);
    m_reporter.tellOnce(line);
}

std::string IniProfileService::fullName(const std::string& file) const {
    return file.find('/') == std::string::npos ? m_dir + file : file;
}

IniProfileService::Load IniProfileService::load(const std::string& path, std::shared_ptr<const IniFile>& out,
                                                bool fresh, mode_t* mode) const {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int error = errno;
        m_cache.erase(path);
        errno = error;
        return error == ENOENT || error == ENOTDIR ? Load::Missing : Load::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        m_cache.erase(path);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return Load::Failed;
    }
    if (auto hit = m_cache.find(path); !fresh && hit != m_cache.end() && hit->second.stamp == stampOf(st)) {
        out = hit->second.file;
        if (mode)
            *mode = st.st_mode & 07777;
        return Load::Loaded;
    }

    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return Load::Failed;
    std::string bytes;
    // The stamp is taken before reading: a change made while reading then shows at the next stat.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        bytes.reserve(static_cast<std::size_t>(st.st_size));
        ok = readAll(fd, bytes);
    }
    const int error = errno;
    ::close(fd);
    if (!ok) {
        errno = error;
        return Load::Failed;
    }
    out = std::make_shared<const IniFile>(std::move(bytes));
    m_cache[path] = Cached{stampOf(st), out};
    if (mode)
        *mode = st.st_mode & 07777;
    return Load::Loaded;
}

std::string IniProfileService::readPrivate(std::string_view section, std::string_view key, std::string_view fallback,
                                           int readSize, const std::string& file) const {
    std::shared_ptr<const IniFile> parsed;
    std::optional<std::string> found;
    if (load(fullName(file), parsed) == Load::Loaded)
        found = parsed->value(section, key);
    return utf8::left(found ? *found : std::string(fallback), static_cast<std::size_t>(std::max(0, readSize - 1)));
}

std::vector<std::string> IniProfileService::keysOf(std::string_view section, const std::string& file) const {
    std::shared_ptr<const IniFile> parsed;
    if (load(fullName(file), parsed) != Load::Loaded)
        return {};
    return parsed->keyNames(section);
}

std::string IniProfileService::readSystem(std::string_view section, std::string_view key, std::string_view fallback,
                                          int readSize) const {
    return readPrivate(section, key, fallback, readSize, systemProfile());
}

bool IniProfileService::writeSystem(std::string_view section, std::string_view key, std::string_view value) {
    return writePrivate(section, key, value, systemProfile());
}

std::string IniProfileService::systemProfile() const { return m_dir + std::string(SystemProfileName); }

bool IniProfileService::writePrivate(std::string_view section, std::string_view key, std::string_view value,
                                     const std::string& file) {
    if (!validNames(section, key)) {
        reportFailure(followLinks(fullName(file)), "section or key name cannot be stored", 0);
        return false;
    }
    return edit(file, [&](const IniFile& current) { return current.withValue(section, key, value); });
}

bool IniProfileService::writePrivateKeys(std::string_view section,
                                         const std::vector<std::pair<std::string, std::string>>& values,
                                         const std::string& file) {
    for (const auto& entry : values) {
        if (!validNames(section, entry.first)) {
            reportFailure(followLinks(fullName(file)), "section or key name cannot be stored", 0);
            return false;
        }
    }
    return edit(file, [&](const IniFile& current) { return current.withValues(section, values); });
}

bool IniProfileService::edit(const std::string& file, const Edit& change) {
    const std::string target = followLinks(fullName(file));
    const std::string folder = folderOf(target);
    namespace fs = std::filesystem;
    // The configuration folder is made on first use; any other missing folder is an error.
    if (fs::path(folder + "/").lexically_normal() == fs::path(m_dir).lexically_normal()) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) {
            reportFailure(target, "cannot create its folder", error.value());
            return false;
        }
    }

    // The lock lives in a file of its own: the rename below gives the settings file a new inode.
    FileLock lock(folder + "/." + baseOf(target) + ".lock");
    if (!lock.held()) {
        reportFailure(target, "cannot lock it", errno);
        return false;
    }

    std::shared_ptr<const IniFile> current;
    mode_t mode = 0;
    bool keepMode = false;
    // Under the lock the file is always read again: another instance may have saved within one tick
    // of the clock into a recycled inode of the same size, which the cache's stamp cannot tell apart,
    // and editing a stale copy would undo that save.
    switch (load(target, current, true, &mode)) {
    case Load::Loaded: keepMode = true; break;
    case Load::Missing: current = std::make_shared<const IniFile>(); break;
    case Load::Failed: reportFailure(target, "cannot read it", errno); return false;
    }

    const std::optional<std::string> bytes = change(*current);
    if (!bytes)
        return true; // the values are already there: the file is left untouched
    return replace(target, *bytes, mode, keepMode);
}

bool IniProfileService::replace(const std::string& target, const std::string& bytes, mode_t mode, bool keepMode) {
    static unsigned counter = 0;
    const std::string folder = folderOf(target);
    removeLeftovers(folder, baseOf(target));
    const std::string temporary =
        folder + "/." + baseOf(target) + "." + std::to_string(getpid()) + "." + std::to_string(++counter) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        reportFailure(target, "cannot create a temporary file", errno);
        return false;
    }
    auto fail = [&](const char* what) {
        const int error = errno;
        ::unlink(temporary.c_str());
        reportFailure(target, what, error);
        return false;
    };
    if (keepMode && fchmod(fd, mode) != 0) {
        ::close(fd);
        return fail("cannot keep its permissions");
    }
    if (!writeAll(fd, bytes)) {
        ::close(fd);
        return fail("cannot write the new content");
    }
    if (fsync(fd) != 0) {
        ::close(fd);
        return fail("cannot flush the new content to disk");
    }
    struct stat written {};
    fstat(fd, &written);
    if (::close(fd) != 0)
        return fail("cannot write the new content");
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return fail("cannot replace it");

    // The rename itself reaches the disk with the folder's own flush.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        fsync(dir);
        ::close(dir);
    }

    // Keep the new content as the parsed copy, unless someone else replaced the file meanwhile.
    struct stat now {};
    if (::stat(target.c_str(), &now) == 0 && now.st_ino == written.st_ino && now.st_dev == written.st_dev)
        m_cache[target] = Cached{stampOf(now), std::make_shared<const IniFile>(bytes)};
    else
        m_cache.erase(target);
    return true;
}

} // namespace dayscape
