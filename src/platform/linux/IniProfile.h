// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The profile service on real INI files in the configuration folder.
//
// Reads come from a parsed copy of each file, kept while the file's identity (inode, size, change
// and modification times) stays the same, so a redraw's many reads cost one stat each. A write takes
// an advisory lock beside the file, edits only the lines of its keys and replaces the whole file
// atomically, so a crash never leaves a half-written file and two running instances lose neither's
// keys. The lock file also holds a count of the saves made under it: a write trusts its parsed copy
// only while both that count and the file's identity are unchanged, and reads the file again
// otherwise. A write never starts from a file that another program holds open for writing, and
// gives up on the file that changed while it wrote, starting over; the version it replaces stays
// beside it as Orbe.INI.bak.

#include "platform/FileStamp.h"
#include "platform/Profile.h"
#include "platform/Reporter.h"
#include "platform/linux/IniFile.h"
#include "platform/linux/StandardErrorReporter.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unordered_map>

namespace dayscape {

class IniProfileService final : public ProfileService {
public:
    struct Limits {
        // How long a write waits for another instance's lock, and for another program to stop
        // writing the file, before it gives up and reports the failure.
        std::chrono::milliseconds lockWait{3000};
        std::chrono::milliseconds writerWait{3000};
        // A larger file is neither parsed nor written: its reads give defaults.
        std::uint64_t maxFileSize = 256ull << 20;
    };

    // configDirectory: the folder of Orbe.INI and WIN.INI; a missing trailing "/" is added.
    // A failed write is told through reporter, or on standard error without one.
    explicit IniProfileService(std::string configDirectory);
    IniProfileService(std::string configDirectory, Reporter& reporter);
    IniProfileService(std::string configDirectory, Limits limits);
    IniProfileService(std::string configDirectory, Limits limits, Reporter& reporter);

    std::string readPrivate(std::string_view section, std::string_view key, std::string_view fallback, int readSize,
                            const std::string& file) const override;
    bool writePrivate(std::string_view section, std::string_view key, std::string_view value,
                      const std::string& file) override;
    bool writePrivateAll(std::span<const ProfileEntry> entries, const std::string& file) override;
    std::vector<std::string> keysOf(std::string_view section, const std::string& file) const override;
    WriteFailure lastWriteFailure() const override { return m_failure; }
    std::string readSystem(std::string_view section, std::string_view key, std::string_view fallback,
                           int readSize) const override;
    bool writeSystem(std::string_view section, std::string_view key, std::string_view value) override;
    std::string windowsDirectory() const override { return m_dir; }

    // Starts reading and parsing file (a bare name is in the configuration folder) on another
    // thread, for the program to do other work meanwhile; the first read of it waits for the result
    // and takes it only if the file has not changed since.
    void readAhead(const std::string& file);

private:
    std::string systemProfile() const;
    struct Cached {
        FileStamp stamp;
        std::uint64_t saves = 0; // the lock file's count when this copy was read or written
        std::shared_ptr<const IniFile> file;
    };
    enum class Load { Loaded, Missing, Failed, TooLarge };
    class Lock;

    std::string fullName(const std::string& file) const;
    // The parsed file at path, from the cache while its stamp holds (and, when saves is given, while
    // the count of saves is that one too). Missing: no such file; Failed: the file is there but is no
    // regular file or cannot be read (errno tells why). st receives the stat of the version loaded.
    Load load(const std::string& path, std::shared_ptr<const IniFile>& out, struct stat& st,
              const std::uint64_t* saves = nullptr) const;
    // Reads and parses the version of the file at path now on disk, with the lock file's count of
    // saves (or *saves) read before it. Touches nothing of the service, so any thread may call it.
    static Load readVersion(const std::string& path, const std::uint64_t* saves, std::uint64_t maxFileSize, Cached& out,
                            struct stat& st);
    // The first bytes of a large file, parsed up to its last section header there: the reads of the
    // sections before it need not wait for the rest. Nothing for a small file or a failed read.
    static std::optional<Cached> readHead(const std::string& path, std::uint64_t maxFileSize);
    // A read answered from the head of the file readAhead reads, while the rest is still being read:
    // only of a section wholly in the head, and only while the file is the version the head is of.
    std::optional<std::optional<std::string>> earlyValue(const std::string& path, std::string_view section,
                                                         std::string_view key) const;
    bool write(std::span<const ProfileEntry> entries, const std::string& file);
    bool fail(const std::string& target, WriteFailure::Kind kind, const std::string& what, int error);

    StandardErrorReporter m_ownReporter; // made before m_reporter may refer to it
    std::string m_dir;
    Limits m_limits;
    Reporter& m_reporter;
    WriteFailure m_failure;
    mutable std::unordered_map<std::string, Cached> m_cache; // one thread only, as the whole program
    // The file readAhead reads on a thread of its own, until the first load of it takes it.
    struct Ahead {
        std::string path;
        std::future<std::optional<Cached>> version;
        std::shared_future<std::optional<Cached>> head;
    };
    mutable std::optional<Ahead> m_ahead;
};

} // namespace dayscape
