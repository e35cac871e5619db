// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The profile service on real INI files in the configuration folder.
//
// Reads come from a parsed copy of each file, kept while the file's identity (inode, size, change
// and modification times) stays the same, so a redraw's many reads cost one stat each. A write takes
// an advisory lock beside the file, edits only the key's line and replaces the whole file atomically,
// so a crash never leaves a half-written file and two running instances lose neither's keys.

#include "platform/Profile.h"
#include "platform/Reporter.h"
#include "platform/linux/IniFile.h"
#include "platform/linux/StandardErrorReporter.h"

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unordered_map>

namespace dayscape {

class IniProfileService final : public ProfileService {
public:
    // configDirectory: the folder of Orbe.INI and WIN.INI; a missing trailing "/" is added.
    // A failed write is told through reporter, or on standard error without one.
    explicit IniProfileService(std::string configDirectory);
    IniProfileService(std::string configDirectory, Reporter& reporter);

    std::string readPrivate(std::string_view section, std::string_view key, std::string_view fallback, int readSize,
                            const std::string& file) const override;
    bool writePrivate(std::string_view section, std::string_view key, std::string_view value,
                      const std::string& file) override;
    // One lock, one read and one atomic replace for all the keys.
    bool writePrivateKeys(std::string_view section, const std::vector<std::pair<std::string, std::string>>& values,
                          const std::string& file) override;
    std::vector<std::string> keysOf(std::string_view section, const std::string& file) const override;
    std::string readSystem(std::string_view section, std::string_view key, std::string_view fallback,
                           int readSize) const override;
    bool writeSystem(std::string_view section, std::string_view key, std::string_view value) override;
    std::string windowsDirectory() const override { return m_dir; }

private:
    std::string systemProfile() const;
    // What tells one version of a file from another without reading it.
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const Stamp& other) const;
    };
    struct Cached {
        Stamp stamp;
        std::shared_ptr<const IniFile> file;
    };
    static Stamp stampOf(const struct stat& st);
    enum class Load { Loaded, Missing, Failed };

    std::string fullName(const std::string& file) const;
    // The parsed file at path, from the cache while its stamp holds. Missing: no such file; Failed: the
    // file is there but is no regular file or cannot be read (errno tells why).
    // fresh: read the file even when the cached copy's stamp still matches. mode, when given, receives
    // the permission bits of the file loaded.
    Load load(const std::string& path, std::shared_ptr<const IniFile>& out, bool fresh = false,
              mode_t* mode = nullptr) const;
    // The new bytes of the file from its current content under the lock; nothing when unchanged.
    using Edit = std::function<std::optional<std::string>(const IniFile& current)>;
    // Locks the file, reads it again, and replaces it with what change makes of it.
    bool edit(const std::string& file, const Edit& change);
    bool replace(const std::string& target, const std::string& bytes, mode_t mode, bool keepMode);

    void reportFailure(const std::string& path, const std::string& what, int error) const;

    StandardErrorReporter m_ownReporter; // made before m_reporter may refer to it
    std::string m_dir;
    Reporter& m_reporter;
    mutable std::unordered_map<std::string, Cached> m_cache; // one thread only, as the whole program
};

} // namespace dayscape
