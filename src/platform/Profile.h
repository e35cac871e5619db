// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows profile operations, on INI files in Dayscape's configuration folder.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dayscape {

// The two INI files of the configuration folder: the program's settings and notes, and the system
// profile that the desktop settings and the country live in.
inline constexpr std::string_view SettingsFileName = "Orbe.INI";
inline constexpr std::string_view SystemProfileName = "WIN.INI";

class ProfileService {
public:
    virtual ~ProfileService() = default;

    // GetPrivateProfileString: the value of key in section of file (a bare file name is looked up in
    // the configuration folder). An absent key, section or file gives fallback; a key present with an
    // empty value gives ""; the result is cut to readSize - 1 characters.
    virtual std::string readPrivate(std::string_view section, std::string_view key, std::string_view fallback,
                                    int readSize, const std::string& file) const = 0;

    // WritePrivateProfileString: creates the file, the section and the key as needed and replaces an
    // existing value. Returns false when the write failed; the old file is then left whole.
    virtual bool writePrivate(std::string_view section, std::string_view key, std::string_view value,
                              const std::string& file) = 0;

    // Many keys of one section written as one change: all of them or, when it fails, none. This
    // default writes them one by one; a service on real files does better.
    virtual bool writePrivateKeys(std::string_view section,
                                  const std::vector<std::pair<std::string, std::string>>& values,
                                  const std::string& file) {
        for (const auto& [key, value] : values) {
            if (!writePrivate(section, key, value, file))
                return false;
        }
        return true;
    }

    // GetPrivateProfileString without a key name: the names of the keys of section in file, in file
    // order, the first of each name only. An absent file or section gives none.
    virtual std::vector<std::string> keysOf(std::string_view section, const std::string& file) const = 0;

    // GetProfileString: readPrivate on the system profile WIN.INI of the configuration folder.
    virtual std::string readSystem(std::string_view section, std::string_view key, std::string_view fallback,
                                   int readSize) const = 0;

    // WriteProfileString: writePrivate on the system profile WIN.INI of the configuration folder.
    virtual bool writeSystem(std::string_view section, std::string_view key, std::string_view value) = 0;

    // GetWindowsDirectory: the configuration folder, the place of Orbe.INI and WIN.INI.
    virtual std::string windowsDirectory() const = 0;
};

} // namespace dayscape
