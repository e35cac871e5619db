// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The profile service on real INI files in the configuration folder.
//
// Reads come from a parsed copy of each file, kept while the file's identity (inode, size, change
// and modification times) stays the same, so a redraw's many reads cost one stat each. The copy is
// read whole into memory, never while another program holds the file open for writing, and kept only
// when the file did not change while it was read: every answer comes from one whole version. A write
// takes an advisory lock beside the file, edits only the lines of its keys and replaces the whole
// file atomically, so a crash never leaves a half-written file and two running instances lose
// neither's keys. The lock file also holds a count of the saves made under it: a write trusts its
// parsed copy only while both that count and the file's identity are unchanged, and reads the file
// again otherwise. A write gives up on the file that changed while it wrote, starting over; the
// version it replaces stays beside it as Orbe.INI.bak.

#include "platform/FileStamp.h"
#include "platform/Profile.h"
#include "platform/Reporter.h"
#include "platform/linux/IniFile.h"
#include "platform/linux/StandardErrorReporter.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unordered_map>

namespace dayscape {

class IniProfileService final : public ProfileService {
public:
    struct Limits {
        // How long a write waits for another instance's lock, and a read or write for another
        // program to stop writing the file, before it gives up and reports the failure.
        std::chrono::milliseconds lockWait{3000};
        std::chrono::milliseconds writerWait{3000};
        // How long a file changed in place must stand unchanged before a read takes it.
        std::chrono::milliseconds settle{30};
        // A larger file is neither read nor written, and no save makes one.
        std::uint64_t maxFileSize = 256ull << 20;
    };

    // configDirectory: the folder of Orbe.INI and WIN.INI; a missing trailing "/" is added.
    // A failed write or read is told through reporter, or on standard error without one.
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
    std::string readFailure(const std::string& file) const override;
    SectionRead readSection(std::string_view section, int readSize, const std::string& file) const override;
    std::string readSystem(std::string_view section, std::string_view key, std::string_view fallback,
                           int readSize) const override;
    bool writeSystem(std::string_view section, std::string_view key, std::string_view value) override;
    std::string windowsDirectory() const override { return m_dir; }

private:
    struct Cached {
        FileStamp stamp;
        std::uint64_t saves = 0; // the lock file's count when this copy was read or written
        std::shared_ptr<const IniFile> file;
    };
    enum class Load { Loaded, Missing, Failed };
    // A version of a file as a load found it: its parsed copy and stat, or why there is none.
    struct Version {
        Load result = Load::Missing;
        std::shared_ptr<const IniFile> file;
        struct stat st {};
        WriteFailure::Kind kind = WriteFailure::Kind::None; // of a failed load, for a write to tell
        std::string why;                                    // of a failed load, in words for the user
    };
    class Lock;
    class Save;

    std::string fullName(const std::string& file) const;
    std::string systemProfile() const;
    // The parsed file at path, from the cache while its stamp holds (and, when saves is given, while
    // the count of saves is that one too); its failure is kept for readFailure.
    Version load(const std::string& path, const std::uint64_t* saves = nullptr) const;
    // Reads the version of the file at path now on disk, with the lock file's count of saves (or
    // *saves) read before it, retrying while another program writes it (once only, when a read has
    // just waited for it in vain).
    Version readVersion(const std::string& path, const std::uint64_t* saves, const Cached* previous, bool waited,
                        Cached& out) const;
    // Whether the file at path, of stat st, was changed in place less than the settling time ago: as
    // the inode of the version seen before, or by another program than Dayscape when none was seen.
    bool inPlaceJustNow(const std::string& path, const struct stat& st, const FileStamp* before) const;
    // A read through load, told once on the reporter when the file is there but cannot be read.
    std::shared_ptr<const IniFile> loadForRead(const std::string& path) const;
    bool write(std::span<const ProfileEntry> entries, const std::string& file);
    bool fail(const std::string& target, WriteFailure::Kind kind, const std::string& what, int error = 0);

    StandardErrorReporter m_ownReporter; // made before m_reporter may refer to it
    std::string m_dir;
    Limits m_limits;
    Reporter& m_reporter;
    WriteFailure m_failure;
    mutable std::unordered_map<std::string, Cached> m_cache; // one thread only, as the whole program
    struct ReadFailure {
        std::string why;
        WriteFailure::Kind kind;
        std::chrono::steady_clock::time_point at;
    };
    mutable std::unordered_map<std::string, ReadFailure> m_readFailures; // by path, for readFailure
};

} // namespace dayscape
