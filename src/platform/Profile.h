// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing the INI files of Dayscape's configuration folder, with the rules of INI files
// as Windows machines read and write them.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dayscape {

// The two INI files of the configuration folder: the program's settings and notes, and the system
// profile that the desktop settings and the country live in.
inline constexpr std::string_view SettingsFileName = "Orbe.INI";
inline constexpr std::string_view SystemProfileName = "WIN.INI";

// One key of a write of several keys at once.
struct ProfileEntry {
    std::string_view section;
    std::string_view key;
    std::string_view value;
};

// The keys of one section with their values, all from one version of the file read whole.
struct SectionRead {
    std::vector<std::pair<std::string, std::string>> entries; // in file order, the first of each name
    std::string failure; // why the file could not be read; "" when it was read or does not exist
};

// Why the last failed write failed.
struct WriteFailure {
    enum class Kind {
        None,
        System,      // the system refused: systemReason says why in its own words
        ReadOnly,    // the user made the file read-only
        OtherWriter, // another program kept the file open for writing, or kept changing it
        Locked,      // another running Dayscape held the file for too long
        TooLarge,    // the file is larger than Dayscape agrees to rewrite
        BadName,     // a section or key name that the file format cannot hold
    };
    Kind kind = Kind::None;
    std::string systemReason;
};

class ProfileService {
public:
    virtual ~ProfileService() = default;

    // The value of key in section of file (a bare file name is looked up in
    // the configuration folder). An absent key, section or file gives fallback, its trailing spaces
    // trimmed; a key present with an empty value gives ""; the result is cut to readSize - 1
    // characters. A file that cannot be read gives fallback too, and readFailure says why.
    virtual std::string readPrivate(std::string_view section, std::string_view key, std::string_view fallback,
                                    int readSize, const std::string& file) const = 0;

    // Sets key in section of file: creates the file, the section and the key as needed and replaces an
    // existing value. Returns false when the write failed; the old file is then left whole.
    virtual bool writePrivate(std::string_view section, std::string_view key, std::string_view value,
                              const std::string& file) = 0;

    // Sets every entry in file in one change of the file: either all of them are written or none.
    // The entries may name several sections. This default writes them one by one, for services that
    // have no such change.
    virtual bool writePrivateAll(std::span<const ProfileEntry> entries, const std::string& file) {
        bool ok = true;
        for (const ProfileEntry& e : entries)
            ok = writePrivate(e.section, e.key, e.value, file) && ok;
        return ok;
    }

    // Why the last write that returned false failed.
    virtual WriteFailure lastWriteFailure() const { return {}; }

    // The names of the keys of section in file, in file
    // order, the first of each name only. An absent file or section gives none.
    virtual std::vector<std::string> keysOf(std::string_view section, const std::string& file) const = 0;

    // Why the last read of file found a file there that it could not read (not a regular file, no
    // permission, too large, another program kept writing it), in words for the user; "" when it
    // was read or does not exist.
    virtual std::string readFailure(const std::string& file) const {
        (void)file;
        return {};
    }

    // Every key of section with its value, cut as readPrivate cuts it, read at once from one version
    // of the file known to be whole. This default reads them one by one, for services that keep no
    // file.
    virtual SectionRead readSection(std::string_view section, int readSize, const std::string& file) const {
        SectionRead read;
        for (std::string& key : keysOf(section, file)) {
            std::string value = readPrivate(section, key, "", readSize, file);
            read.entries.emplace_back(std::move(key), std::move(value));
        }
        read.failure = readFailure(file);
        return read;
    }

    // readPrivate on the system profile WIN.INI of the configuration folder.
    virtual std::string readSystem(std::string_view section, std::string_view key, std::string_view fallback,
                                   int readSize) const = 0;

    // writePrivate on the system profile WIN.INI of the configuration folder.
    virtual bool writeSystem(std::string_view section, std::string_view key, std::string_view value) = 0;

    // The configuration folder, the place of Orbe.INI and WIN.INI.
    virtual std::string windowsDirectory() const = 0;
};

} // namespace dayscape
