// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/IniProfile.h"

#include "core/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace dayscape {

namespace {

using Clock = std::chrono::steady_clock;
// How often a read or write looks again at a lock or a file that another process holds.
constexpr auto RetryEvery = std::chrono::milliseconds(10);
// The longest name a folder entry may have on the file systems Linux uses.
constexpr std::size_t MaxNameLength = NAME_MAX;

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

// The path of a file kept beside target: dot + name + suffix, or, where that name would be too long
// for the folder, a short name made from a hash of it, so that even a settings file with the longest
// possible name can be saved.
std::string besideName(const std::string& target, std::string_view dot, std::string_view suffix) {
    const std::string base = baseOf(target);
    std::string name = std::string(dot) + base + std::string(suffix);
    if (name.size() > MaxNameLength) {
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(base));
        name = std::string(dot) + hash + std::string(suffix);
    }
    return folderOf(target) + "/" + name;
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

// Each missing folder of path made readable by its owner alone: the notes are nobody else's business.
bool makeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        struct stat st {};
        if (!part.empty() && ::stat(part.c_str(), &st) != 0 && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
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

// Names that would not read back as the same section or key: a line break splits the line, "]" ends
// a section name, "=" ends a key name, a key starting with "[" or ";" reads as a header or comment.
bool validNames(std::string_view section, std::string_view key) {
    auto hasBreak = [](std::string_view text) {
        return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos;
    };
    return !hasBreak(section) && !hasBreak(key) && section.find(']') == section.npos && key.find('=') == key.npos &&
           !key.starts_with('[') && !key.starts_with(';');
}

// Whether another process has the file open at fd open for writing. The kernel refuses a read lease
// exactly then; the lease is let go at once, as it is only asked for to learn that. Where leases
// cannot be had (a file of another owner, a file system without them) nothing can be told, and no
// writer is assumed.
bool beingWritten(int fd) {
    // Should a writer open the file in the moment the lease is held, the kernel signals the holder;
    // a signal whose default is to be ignored keeps that from ending the program.
    fcntl(fd, F_SETSIG, SIGURG);
    if (fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        fcntl(fd, F_SETLEASE, F_UNLCK);
        return false;
    }
    return errno == EAGAIN;
}

bool beingWritten(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool writing = beingWritten(fd);
    ::close(fd);
    return writing;
}

// The version a save replaces stays beside it, one generation, put in place atomically: as a second
// name for the old file, which costs no copy, or where the file system has no such names as a copy.
void keepBackup(const std::string& target, std::string_view bytes, mode_t mode) {
    const std::string backup = besideName(target, "", ".bak");
    const std::string temporary = besideName(target, ".", ".bak~");
    ::unlink(temporary.c_str());
    if (::link(target.c_str(), temporary.c_str()) != 0) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd < 0)
            return;
        const bool ok = fchmod(fd, mode) == 0 && writeAll(fd, bytes) && fsync(fd) == 0;
        if (::close(fd) != 0 || !ok) {
            ::unlink(temporary.c_str());
            return;
        }
    }
    // A rename onto another name of the same file does nothing and leaves the temporary name: so
    // it is when a save killed after its backup left the backup as a second name of the file.
    ::rename(temporary.c_str(), backup.c_str());
    ::unlink(temporary.c_str());
}

void ignoreSignal(int) {}

// flock with a time limit. The wait blocks in the kernel, which hands the lock to a waiter as soon
// as it is free (polling would let a busy peer take it again first); a timer aimed at this thread
// alone ends the wait at the limit.
bool lockWithin(int fd, std::chrono::milliseconds wait, bool& timedOut) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno != EWOULDBLOCK)
        return false;
    struct sigaction quiet {};
    struct sigaction previous {};
    quiet.sa_handler = ignoreSignal; // without SA_RESTART: the signal ends the wait
    sigemptyset(&quiet.sa_mask);
    sigaction(SIGALRM, &quiet, &previous);
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGALRM;
    event._sigev_un._tid = static_cast<pid_t>(gettid());
    timer_t timer{};
    bool locked = false;
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) == 0) {
        itimerspec limit{};
        limit.it_value.tv_sec = static_cast<time_t>(wait.count() / 1000);
        limit.it_value.tv_nsec = static_cast<long>(wait.count() % 1000) * 1'000'000L;
        if (limit.it_value.tv_sec == 0 && limit.it_value.tv_nsec == 0)
            limit.it_value.tv_nsec = 1;
        timer_settime(timer, 0, &limit, nullptr);
        locked = flock(fd, LOCK_EX) == 0;
        timedOut = !locked && errno == EINTR;
        timer_delete(timer);
    }
    sigaction(SIGALRM, &previous, nullptr);
    return locked;
}

// Reads the file open at fd from its start to its end, at most limit + 1 bytes: one more than a file
// may have tells that it grew past the limit.
bool readWhole(int fd, std::size_t expected, std::uint64_t limit, std::string& out) {
    out.resize(std::min<std::uint64_t>(expected, limit) + 1);
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
        if (got == out.size() && got <= limit)
            out.resize(std::min<std::uint64_t>(2 * got, limit + 1));
    }
    out.resize(got);
    return true;
}

std::string megabytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// Windows takes the trailing spaces off a default before it gives it.
std::string_view withoutTrailingSpaces(std::string_view text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

// The new version written to the temporary file beside the target, with the target's permissions
// (mode, or the new file's own without it), and flushed to disk; its stat is kept in written.
// Nothing on success; else what failed, with errno telling why, and no temporary left.
const char* writeTemporary(const std::string& temporary, std::string_view bytes, const mode_t* mode,
                           struct stat& written) {
    // Only one writer holds the lock, so a temporary of this name is a killed writer's leftover.
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0)
        return "cannot create a temporary file";
    const char* failed = nullptr;
    if (mode && fchmod(fd, *mode) != 0)
        failed = "cannot keep its permissions";
    else if (!writeAll(fd, bytes))
        failed = "cannot write the new content";
    else if (fsync(fd) != 0)
        failed = "cannot flush the new content to disk";
    int error = errno;
    fstat(fd, &written);
    if (::close(fd) != 0 && !failed) {
        failed = "cannot write the new content";
        error = errno;
    }
    if (failed) {
        ::unlink(temporary.c_str());
        errno = error;
    }
    return failed;
}

// The temporary file put in place of the target, and the rename flushed to disk with its folder.
bool replaceWith(const std::string& temporary, const std::string& target) {
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    if (const int dir = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace

// The advisory lock beside a settings file, and the count of saves made under it. The lock lives in
// a file of its own, as the rename of a save gives the settings file a new inode.
class IniProfileService::Lock {
public:
    // Waits for the lock for at most wait.
    Lock(const std::string& path, std::chrono::milliseconds wait)
        : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600)) {
        if (m_fd >= 0 && !lockWithin(m_fd, wait, m_timedOut)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Lock() {
        if (m_fd >= 0)
            ::close(m_fd); // closing releases the lock
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    bool held() const { return m_fd >= 0; }
    bool timedOut() const { return m_timedOut; }

    // The count as decimal text at the start of the lock file; an empty lock file counts 0.
    static std::uint64_t savesIn(int fd) {
        char text[24] = {};
        const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        return n > 0 ? std::strtoull(text, nullptr, 10) : 0;
    }
    std::uint64_t saves() const { return savesIn(m_fd); }
    void setSaves(std::uint64_t count) const {
        char text[24];
        const int n = std::snprintf(text, sizeof text, "%020llu\n", static_cast<unsigned long long>(count));
        if (::pwrite(m_fd, text, static_cast<std::size_t>(n), 0) != n)
            return; // the changed file's stamp still tells the other instances
    }

private:
    int m_fd;
    bool m_timedOut = false;
};

IniProfileService::IniProfileService(std::string configDirectory)
    : IniProfileService(std::move(configDirectory), Limits{}, m_ownReporter) {}

IniProfileService::IniProfileService(std::string configDirectory, Reporter& reporter)
    : IniProfileService(std::move(configDirectory), Limits{}, reporter) {}

IniProfileService::IniProfileService(std::string configDirectory, Limits limits)
    : IniProfileService(std::move(configDirectory), limits, m_ownReporter) {}

IniProfileService::IniProfileService(std::string configDirectory, Limits limits, Reporter& reporter)
    : m_dir(std::move(configDirectory)), m_limits(limits), m_reporter(reporter) {
    if (m_dir.empty())
        m_dir = "./";
    else if (m_dir.back() != '/')
        m_dir += '/';
}

std::string IniProfileService::fullName(const std::string& file) const {
    return file.find('/') == std::string::npos ? m_dir + file : file;
}

std::string IniProfileService::systemProfile() const { return m_dir + std::string(SystemProfileName); }

IniProfileService::Version IniProfileService::load(const std::string& path, const std::uint64_t* saves) const {
    using Kind = WriteFailure::Kind;
    Version version;
    auto failed = [&](Kind kind, std::string why) {
        m_cache.erase(path);
        version.result = Load::Failed;
        version.kind = kind;
        version.why = std::move(why);
        m_readFailures[path] = {version.why, kind, Clock::now()};
        return version;
    };
    // The type is told before the file is opened: opening a device or a pipe can block or act.
    if (::stat(path.c_str(), &version.st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            return failed(Kind::System, std::strerror(errno));
        m_cache.erase(path);
        m_readFailures.erase(path);
        version.result = Load::Missing;
        return version;
    }
    if (!S_ISREG(version.st.st_mode))
        return failed(Kind::System, S_ISDIR(version.st.st_mode) ? std::strerror(EISDIR) : "it is not a regular file");
    if (static_cast<std::uint64_t>(version.st.st_size) > m_limits.maxFileSize)
        return failed(Kind::TooLarge, "it is larger than " + megabytes(m_limits.maxFileSize));
    if (auto hit = m_cache.find(path); hit != m_cache.end() && hit->second.stamp == FileStamp::of(version.st) &&
                                       (!saves || hit->second.saves == *saves)) {
        version.result = Load::Loaded;
        version.file = hit->second.file;
        return version;
    }
    Cached fresh;
    const auto hit = m_cache.find(path);
    // A window's many reads wait for another writer once: the reads right after a wait that ran out
    // fail at once, and the change that writer makes at its end draws the window again. A save
    // always waits.
    const auto last = m_readFailures.find(path);
    const bool waited = !saves && last != m_readFailures.end() && last->second.kind == Kind::OtherWriter &&
                        Clock::now() - last->second.at < m_limits.writerWait;
    version = readVersion(path, saves, hit == m_cache.end() ? nullptr : &hit->second, waited, fresh);
    if (version.result == Load::Failed)
        return failed(version.kind, version.why);
    m_readFailures.erase(path);
    if (version.result == Load::Loaded)
        m_cache[path] = std::move(fresh);
    else
        m_cache.erase(path);
    return version;
}

IniProfileService::Version IniProfileService::readVersion(const std::string& path, const std::uint64_t* saves,
                                                          const Cached* previous, bool waited, Cached& out) const {
    using Kind = WriteFailure::Kind;
    Version version;
    const Clock::time_point deadline = Clock::now() + (waited ? std::chrono::milliseconds(0) : m_limits.writerWait);
    // The version seen before this one, at an earlier try or an earlier read: one of the same inode
    // was changed in place.
    std::optional<FileStamp> seen;
    if (previous)
        seen = previous->stamp;
    for (;; std::this_thread::sleep_for(RetryEvery)) {
        // The count is read before the file: a save that lands in between then shows as a newer count.
        std::uint64_t count = 0;
        if (saves) {
            count = *saves;
        } else if (const int lock = ::open(besideName(path, ".", ".lock").c_str(), O_RDONLY | O_CLOEXEC); lock >= 0) {
            count = Lock::savesIn(lock);
            ::close(lock);
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            version.result = errno == ENOENT || errno == ENOTDIR ? Load::Missing : Load::Failed;
            version.why = std::strerror(errno);
            return version;
        }
        // One version, read whole: never while another program writes the file in place, and kept
        // only when the file is the same after the read as before it.
        std::string bytes;
        struct stat after {};
        bool whole = false;
        if (fstat(fd, &version.st) != 0 || !S_ISREG(version.st.st_mode)) {
            version.result = Load::Failed;
            version.why = "it is not a regular file";
        } else if (static_cast<std::uint64_t>(version.st.st_size) > m_limits.maxFileSize) {
            version.result = Load::Failed;
            version.kind = Kind::TooLarge;
            version.why = "it is larger than " + megabytes(m_limits.maxFileSize);
        } else if (inPlaceJustNow(path, version.st, seen ? &*seen : nullptr)) {
            // Another program that rewrites the file in place may be between two of its writes
            // (a truncate, then an append), where no one holds the file open: what is there is only
            // taken once it has stood a moment.
        } else if (!beingWritten(fd)) {
            if (!readWhole(fd, static_cast<std::size_t>(version.st.st_size), m_limits.maxFileSize, bytes)) {
                version.result = Load::Failed;
                version.why = std::strerror(errno);
            } else {
                whole = fstat(fd, &after) == 0 && FileStamp::of(after) == FileStamp::of(version.st) &&
                        bytes.size() == static_cast<std::size_t>(version.st.st_size) && !beingWritten(fd);
            }
        }
        ::close(fd);
        seen = FileStamp::of(version.st);
        if (version.result == Load::Failed) {
            version.kind = version.kind == Kind::None ? Kind::System : version.kind;
            return version;
        }
        if (whole) {
            version.result = Load::Loaded;
            version.file = std::make_shared<const IniFile>(std::move(bytes));
            out = Cached{FileStamp::of(version.st), count, version.file};
            return version;
        }
        if (Clock::now() >= deadline) {
            version.result = Load::Failed;
            version.kind = Kind::OtherWriter;
            version.why = "another program keeps writing it";
            return version;
        }
    }
}

bool IniProfileService::inPlaceJustNow(const std::string& path, const struct stat& st, const FileStamp* before) const {
    const auto since = [](const timespec& from, const timespec& to) {
        return std::chrono::seconds(to.tv_sec - from.tv_sec) + std::chrono::nanoseconds(to.tv_nsec - from.tv_nsec);
    };
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const auto age = since(st.st_ctim, now);
    if (age < std::chrono::nanoseconds(0) || age >= m_limits.settle)
        return false;
    // A file that a rename put in place, as every save of Dayscape does, was whole when it got there.
    if (before)
        return before->inode == st.st_ino && before->device == st.st_dev;
    // Seen for the first time: a save of Dayscape counts itself in the lock file after its rename.
    struct stat lock {};
    return ::stat(besideName(path, ".", ".lock").c_str(), &lock) != 0 ||
           since(st.st_ctim, lock.st_mtim) < std::chrono::nanoseconds(0);
}

std::shared_ptr<const IniFile> IniProfileService::loadForRead(const std::string& path) const {
    Version version = load(path);
    if (version.result == Load::Failed)
        m_reporter.tellOnce("dayscape: cannot read " + path + ": " + version.why +
                            ": Dayscape uses its defaults and leaves the file as it is");
    return version.file;
}

std::string IniProfileService::readPrivate(std::string_view section, std::string_view key, std::string_view fallback,
                                           int readSize, const std::string& file) const {
    std::optional<std::string> found;
    if (const auto parsed = loadForRead(fullName(file)))
        found = parsed->value(section, key);
    return utf8::left(found ? *found : std::string(withoutTrailingSpaces(fallback)),
                      static_cast<std::size_t>(std::max(0, readSize - 1)));
}

std::vector<std::string> IniProfileService::keysOf(std::string_view section, const std::string& file) const {
    const auto parsed = loadForRead(fullName(file));
    return parsed ? parsed->keyNames(section) : std::vector<std::string>{};
}

SectionRead IniProfileService::readSection(std::string_view section, int readSize, const std::string& file) const {
    SectionRead read;
    // Not told on the reporter: the caller has the failure, and says it in its own terms.
    const std::string path = fullName(file);
    if (const auto parsed = load(path).file) {
        read.entries = parsed->entries(section);
        for (auto& [key, value] : read.entries)
            value = utf8::left(value, static_cast<std::size_t>(std::max(0, readSize - 1)));
    }
    read.failure = readFailure(path);
    return read;
}

std::string IniProfileService::readFailure(const std::string& file) const {
    const auto found = m_readFailures.find(fullName(file));
    return found == m_readFailures.end() ? std::string() : found->second.why;
}

std::string IniProfileService::readSystem(std::string_view section, std::string_view key, std::string_view fallback,
                                          int readSize) const {
    return readPrivate(section, key, fallback, readSize, systemProfile());
}

bool IniProfileService::writeSystem(std::string_view section, std::string_view key, std::string_view value) {
    return writePrivate(section, key, value, systemProfile());
}

bool IniProfileService::writePrivate(std::string_view section, std::string_view key, std::string_view value,
                                     const std::string& file) {
    const ProfileEntry entry{section, key, value};
    return write(std::span(&entry, 1), file);
}

bool IniProfileService::writePrivateAll(std::span<const ProfileEntry> entries, const std::string& file) {
    return write(entries, file);
}

bool IniProfileService::fail(const std::string& target, WriteFailure::Kind kind, const std::string& what, int error) {
    m_failure = WriteFailure{kind, error != 0 ? std::strerror(error) : ""};
    m_reporter.tellOnce("dayscape: cannot save " + target + ": " + what +
                        (error != 0 ? std::string(": ") + std::strerror(error) : ""));
    return false;
}

bool IniProfileService::write(std::span<const ProfileEntry> entries, const std::string& file) {
    using Kind = WriteFailure::Kind;
    m_failure = {};
    // Refused before anything touches the disk: an empty name would make a lock of the folder.
    if (file.empty() || file.back() == '/')
        return fail(m_dir, Kind::BadName, "the file has no name");
    const std::string target = followLinks(fullName(file));
    for (const ProfileEntry& e : entries) {
        if (!validNames(e.section, e.key))
            return fail(target, Kind::BadName, "section or key name cannot be stored");
    }
    // Nothing is made beside a device, a pipe, a folder or a loop of links: only a regular file, or
    // the one about to be created, has a lock, a temporary and a backup.
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail(target, Kind::System, "it is not a regular file");
    // The configuration folder is made on first use; any other missing folder is an error.
    const std::string folder = folderOf(target);
    namespace fs = std::filesystem;
    if (fs::path(folder + "/").lexically_normal() == fs::path(m_dir).lexically_normal() && !makeFolders(folder))
        return fail(target, Kind::System, "cannot create its folder", errno);

    const Lock lock(besideName(target, ".", ".lock"), m_limits.lockWait);
    if (!lock.held()) {
        if (lock.timedOut())
            return fail(target, Kind::Locked, "another Dayscape keeps it locked");
        return fail(target, Kind::System, "cannot lock it", errno);
    }
    const std::uint64_t saves = lock.saves();
    const std::string temporary = besideName(target, ".", "~");
    const Clock::time_point deadline = Clock::now() + m_limits.writerWait;
    for (;; std::this_thread::sleep_for(RetryEvery)) {
        // The version the edit starts from, read whole, after any other program stopped writing it.
        Version current = load(target, &saves);
        if (current.result == Load::Failed)
            return fail(target, current.kind, "cannot read it: " + current.why);
        const bool exists = current.result == Load::Loaded;
        // The rename below needs no write permission on the file: the user's read-only mark is
        // honoured here.
        if (exists && ((current.st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
            return fail(target, Kind::ReadOnly, "it is read-only", EACCES);

        std::optional<IniFile> next = exists ? current.file->withChanges(entries) : IniFile().withChanges(entries);
        if (!next)
            return true; // every value is already there: the file is left untouched
        // A file that no read would take again would lose every note from the next start on.
        if (next->bytes().size() > m_limits.maxFileSize)
            return fail(target, Kind::TooLarge, "it would grow larger than " + megabytes(m_limits.maxFileSize));

        const mode_t mode = current.st.st_mode & 07777;
        struct stat written {};
        if (const char* what = writeTemporary(temporary, next->bytes(), exists ? &mode : nullptr, written))
            return fail(target, Kind::System, what, errno);

        // The file must still be the version the edit started from: another program that wrote or
        // replaced it meanwhile would otherwise lose its change, so the save starts over from it.
        struct stat now {};
        const bool same = exists ? ::stat(target.c_str(), &now) == 0 &&
                                       FileStamp::of(now) == FileStamp::of(current.st) && !beingWritten(target)
                                 : ::lstat(target.c_str(), &now) != 0 && errno == ENOENT;
        if (!same) {
            ::unlink(temporary.c_str());
            m_cache.erase(target);
            if (Clock::now() >= deadline)
                return fail(target, Kind::OtherWriter, "another program keeps changing it");
            continue;
        }

        if (exists)
            keepBackup(target, current.file->bytes(), mode);
        if (!replaceWith(temporary, target))
            return fail(target, Kind::System, "cannot replace it", errno);
        lock.setSaves(saves + 1);

        // The new version becomes the parsed copy, unless someone else replaced the file meanwhile.
        current.file.reset();
        m_cache.erase(target);
        if (::stat(target.c_str(), &now) == 0 && now.st_ino == written.st_ino && now.st_dev == written.st_dev)
            m_cache[target] = Cached{FileStamp::of(now), saves + 1, std::make_shared<const IniFile>(std::move(*next))};
        return true;
    }
}

} // namespace dayscape
