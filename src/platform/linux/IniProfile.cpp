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
#include <future>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace dayscape {

namespace {

using Clock = std::chrono::steady_clock;
// How often a write looks again at a lock or a file that another process holds.
constexpr auto RetryEvery = std::chrono::milliseconds(10);
// A file of this size or more has its first HeadSize bytes read apart, for the reads that come
// before the rest is read.
constexpr std::uint64_t HeadFrom = 1 << 20;
constexpr std::size_t HeadSize = 64 << 10;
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

// Whether another process has the file open for writing. The kernel refuses a read lease exactly
// then; the lease is let go at once, as it is only asked for to learn that. Where leases cannot be
// had (a file of another owner, a file system without them) nothing can be told, and no writer is
// assumed.
bool beingWritten(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    // Should a writer open the file in the moment the lease is held, the kernel signals the holder;
    // a signal whose default is to be ignored keeps that from ending the program.
    fcntl(fd, F_SETSIG, SIGURG);
    bool writing = false;
    if (fcntl(fd, F_SETLEASE, F_RDLCK) == 0)
        fcntl(fd, F_SETLEASE, F_UNLCK);
    else
        writing = errno == EAGAIN;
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
    if (::rename(temporary.c_str(), backup.c_str()) != 0)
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

IniProfileService::Load IniProfileService::load(const std::string& path, std::shared_ptr<const IniFile>& out,
                                                struct stat& st, const std::uint64_t* saves) const {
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
    if (static_cast<std::uint64_t>(st.st_size) > m_limits.maxFileSize) {
        m_cache.erase(path);
        errno = EFBIG;
        return Load::TooLarge;
    }
    if (auto hit = m_cache.find(path);
        hit != m_cache.end() && hit->second.stamp == FileStamp::of(st) && (!saves || hit->second.saves == *saves)) {
        out = hit->second.file;
        return Load::Loaded;
    }

    if (m_ahead && m_ahead->path == path) {
        // Read while the program started: taken only when it is the version the stat shows now, by
        // the same test as the cache's, so a change made meanwhile is read again below.
        Ahead ahead = std::move(*m_ahead);
        m_ahead.reset();
        if (auto early = ahead.version.get();
            early && early->stamp == FileStamp::of(st) && (!saves || early->saves == *saves)) {
            out = early->file;
            m_cache[path] = std::move(*early);
            return Load::Loaded;
        }
    }
    Cached fresh;
    const Load result = readVersion(path, saves, m_limits.maxFileSize, fresh, st);
    if (result == Load::Loaded) {
        out = fresh.file;
        m_cache[path] = std::move(fresh);
    }
    return result;
}

IniProfileService::Load IniProfileService::readVersion(const std::string& path, const std::uint64_t* saves,
                                                       std::uint64_t maxFileSize, Cached& out, struct stat& st) {
    // The count is read before the file: a save that lands in between then shows as a newer count.
    std::uint64_t count = 0;
    if (saves) {
        count = *saves;
    } else if (const int lock = ::open(besideName(path, ".", ".lock").c_str(), O_RDONLY | O_CLOEXEC); lock >= 0) {
        count = Lock::savesIn(lock);
        ::close(lock);
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return Load::Failed;
    // The stamp is taken before reading: a change made while reading then shows at the next stat.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && static_cast<std::uint64_t>(st.st_size) > maxFileSize) {
        ::close(fd);
        errno = EFBIG;
        return Load::TooLarge;
    }
    std::shared_ptr<const IniFile> file;
    if (ok)
        file = IniFile::read(fd, static_cast<std::size_t>(st.st_size));
    const int error = errno;
    ::close(fd);
    if (!file) {
        errno = error;
        return Load::Failed;
    }
    out = Cached{FileStamp::of(st), count, std::move(file)};
    return Load::Loaded;
}

std::optional<IniProfileService::Cached> IniProfileService::readHead(const std::string& path,
                                                                     std::uint64_t maxFileSize) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::string head;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) >= HeadFrom &&
        static_cast<std::uint64_t>(st.st_size) <= maxFileSize) {
        head.resize(HeadSize);
        std::size_t got = 0;
        while (got < head.size()) {
            const ssize_t n = ::pread(fd, head.data() + got, head.size() - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        head.resize(IniFile::wholeSectionsIn(std::string_view(head).substr(0, got)));
    }
    ::close(fd);
    if (head.empty())
        return std::nullopt;
    return Cached{FileStamp::of(st), 0, std::make_shared<const IniFile>(std::move(head))};
}

void IniProfileService::readAhead(const std::string& file) {
    const std::string path = fullName(file);
    const std::uint64_t maxFileSize = m_limits.maxFileSize;
    // Where no thread can be started the reads are made when first needed, as without a read-ahead.
    constexpr auto policy = std::launch::async | std::launch::deferred;
    m_ahead = Ahead{path,
                    std::async(policy,
                               [path, maxFileSize]() -> std::optional<Cached> {
                                   Cached version;
                                   struct stat st {};
                                   if (readVersion(path, nullptr, maxFileSize, version, st) != Load::Loaded)
                                       return std::nullopt;
                                   return version;
                               }),
                    std::async(policy, readHead, path, maxFileSize).share()};
}

std::optional<std::optional<std::string>>
IniProfileService::earlyValue(const std::string& path, std::string_view section, std::string_view key) const {
    using namespace std::chrono_literals;
    if (!m_ahead || m_ahead->path != path || m_ahead->version.wait_for(0s) == std::future_status::ready)
        return std::nullopt; // the whole file is read: load takes it
    const std::optional<Cached>& head = m_ahead->head.get();
    struct stat st {};
    if (!head || !head->file->hasSection(section) || ::stat(path.c_str(), &st) != 0 ||
        !(FileStamp::of(st) == head->stamp))
        return std::nullopt;
    return head->file->value(section, key);
}

std::string IniProfileService::readPrivate(std::string_view section, std::string_view key, std::string_view fallback,
                                           int readSize, const std::string& file) const {
    std::shared_ptr<const IniFile> parsed;
    std::optional<std::string> found;
    struct stat st {};
    const std::string path = fullName(file);
    if (auto early = earlyValue(path, section, key)) {
        found = std::move(*early);
        return utf8::left(found ? *found : std::string(fallback), static_cast<std::size_t>(std::max(0, readSize - 1)));
    }
    switch (load(path, parsed, st)) {
    case Load::Loaded: found = parsed->value(section, key); break;
    case Load::TooLarge:
        m_reporter.tellOnce("dayscape: " + path + " is larger than " + std::to_string(m_limits.maxFileSize >> 20) +
                            " MB: Dayscape uses its defaults and leaves the file as it is");
        break;
    case Load::Missing:
    case Load::Failed: break;
    }
    return utf8::left(found ? *found : std::string(fallback), static_cast<std::size_t>(std::max(0, readSize - 1)));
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
    const ProfileEntry entry{section, key, value};
    return write(std::span(&entry, 1), file);
}

bool IniProfileService::writePrivateAll(std::span<const ProfileEntry> entries, const std::string& file) {
    return write(entries, file);
}

std::vector<std::string> IniProfileService::keysOf(std::string_view section, const std::string& file) const {
    std::shared_ptr<const IniFile> parsed;
    struct stat st {};
    if (load(fullName(file), parsed, st) != Load::Loaded)
        return {};
    return parsed->keyNames(section);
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
    const std::string target = followLinks(fullName(file));
    for (const ProfileEntry& e : entries) {
        if (!validNames(e.section, e.key))
            return fail(target, Kind::BadName, "section or key name cannot be stored", 0);
    }
    const std::string folder = folderOf(target);
    // The configuration folder is made on first use; any other missing folder is an error.
    namespace fs = std::filesystem;
    if (fs::path(folder + "/").lexically_normal() == fs::path(m_dir).lexically_normal()) {
        if (!makeFolders(folder))
            return fail(target, Kind::System, "cannot create its folder", errno);
    }

    const Lock lock(besideName(target, ".", ".lock"), m_limits.lockWait);
    if (!lock.held()) {
        if (lock.timedOut())
            return fail(target, Kind::Locked, "another Dayscape keeps it locked", 0);
        return fail(target, Kind::System, "cannot lock it", errno);
    }
    const std::uint64_t saves = lock.saves();
    const std::string temporary = besideName(target, ".", "~");
    const Clock::time_point deadline = Clock::now() + m_limits.writerWait;

    for (;; std::this_thread::sleep_for(RetryEvery)) {
        // Another program writing the file in place: what is there now may be half of it.
        if (beingWritten(target)) {
            if (Clock::now() >= deadline)
                return fail(target, Kind::OtherWriter, "another program keeps writing it", 0);
            continue;
        }
        std::shared_ptr<const IniFile> current;
        struct stat st {};
        bool exists = false;
        switch (load(target, current, st, &saves)) {
        case Load::Loaded: exists = true; break;
        case Load::Missing: current = std::make_shared<const IniFile>(); break;
        case Load::TooLarge:
            return fail(target, Kind::TooLarge,
                        "it is larger than " + std::to_string(m_limits.maxFileSize >> 20) + " MB", 0);
        case Load::Failed: return fail(target, Kind::System, "cannot read it", errno);
        }
        // The rename below needs no write permission on the file: the user's read-only mark is
        // honoured here.
        if (exists && ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
            return fail(target, Kind::ReadOnly, "it is read-only", EACCES);

        auto bytes = current->withValues(entries);
        if (!bytes)
            return true; // every value is already there: the file is left untouched
        // The new version's index is built while the disk writes it: the parse of a large file then
        // costs no time of its own. Nothing but reads of the bytes happens meanwhile; the thread is
        // joined when this attempt ends, whichever way.
        const auto next = std::make_shared<IniFile>(std::move(*bytes), IniFile::Unindexed{});
        std::jthread indexing;
        try {
            indexing = std::jthread([&next] { next->index(); });
        } catch (const std::system_error&) {
            next->index(); // no thread to be had: the index is built before the write instead
        }

        // Only one writer holds the lock, so a temporary of this name is a killed writer's leftover.
        ::unlink(temporary.c_str());
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd < 0)
            return fail(target, Kind::System, "cannot create a temporary file", errno);
        auto abandon = [&](const char* what) {
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            return fail(target, Kind::System, what, error);
        };
        if (exists && fchmod(fd, st.st_mode & 07777) != 0)
            return abandon("cannot keep its permissions");
        if (!writeAll(fd, next->bytes()))
            return abandon("cannot write the new content");
        if (fsync(fd) != 0)
            return abandon("cannot flush the new content to disk");
        struct stat written {};
        fstat(fd, &written);
        if (::close(fd) != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            return fail(target, Kind::System, "cannot write the new content", error);
        }

        // The file must still be the version the edit started from: another program that wrote or
        // replaced it meanwhile would otherwise lose its change, so the save starts over from it.
        struct stat now {};
        const bool same = exists ? ::stat(target.c_str(), &now) == 0 && FileStamp::of(now) == FileStamp::of(st)
                                 : ::lstat(target.c_str(), &now) != 0 && errno == ENOENT;
        if (!same || (exists && beingWritten(target))) {
            ::unlink(temporary.c_str());
            m_cache.erase(target);
            if (Clock::now() >= deadline)
                return fail(target, Kind::OtherWriter, "another program keeps changing it", 0);
            continue;
        }

        if (exists)
            keepBackup(target, current->bytes(), st.st_mode & 07777);
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            return fail(target, Kind::System, "cannot replace it", error);
        }
        // The rename itself reaches the disk with the folder's own flush.
        if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
            fsync(dir);
            ::close(dir);
        }
        lock.setSaves(saves + 1);

        // Keep the new content as the parsed copy, unless someone else replaced the file meanwhile;
        // the old copy goes first, so that a large file is not held twice.
        current.reset();
        m_cache.erase(target);
        if (indexing.joinable())
            indexing.join();
        if (::stat(target.c_str(), &now) == 0 && now.st_ino == written.st_ino && now.st_dev == written.st_dev)
            m_cache[target] = Cached{FileStamp::of(now), saves + 1, next};
        return true;
    }
}

} // namespace dayscape
