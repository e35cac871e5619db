// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/Directories.h"

#include "core/Folder.h"

#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace dayscape {

namespace {

std::string withSlash(std::string folder) { return folder.empty() ? "/" : WithSeparator(std::move(folder)); }

// A relative folder is taken from the current folder once, at start: the names end up in the settings
// file, where a relative one would mean another place from every other working folder. Only "."
// parts are dropped; ".." stays, as it follows the links the way the system does.
std::string absoluteFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    if (!fs::path(folder).is_relative())
        return withSlash(folder);
    std::error_code error;
    const fs::path here = fs::current_path(error);
    if (error)
        return withSlash(folder);
    fs::path absolute;
    for (const fs::path& part : here / folder) {
        if (!part.empty() && part != ".")
            absolute /= part;
    }
    return withSlash(absolute.string());
}

// The home folder: $HOME, else the account's entry, else the current folder.
std::string homeFolder(const Environment& environment) {
    if (auto home = environment("HOME"); home && !home->empty())
        return *home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return ".";
}

std::string chosen(const std::optional<std::string>& fromCommandLine, const Environment& environment,
                   const char* variable, const char* underHome) {
    if (fromCommandLine && !fromCommandLine->empty())
        return absoluteFolder(*fromCommandLine);
    // A relative XDG value is invalid and is ignored, as the base-directory rules say.
    if (auto base = environment(variable); base && !base->empty() && base->front() == '/')
        return withSlash(*base) + "dayscape/";
    return absoluteFolder(homeFolder(environment)) + underHome;
}

} // namespace

std::string PrintableName(std::string_view name) {
    constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        }
    }
    return out;
}

std::string ConfigDirectory(const std::optional<std::string>& fromCommandLine, const Environment& environment) {
    return chosen(fromCommandLine, environment, "XDG_CONFIG_HOME", ".config/dayscape/");
}

std::string DataDirectory(const std::optional<std::string>& fromCommandLine, const Environment& environment) {
    return chosen(fromCommandLine, environment, "XDG_DATA_HOME", ".local/share/dayscape/");
}

std::string HelpDirectory(const std::string& programFolder, const std::string& configuredFolder,
                          const std::string& helpFile) {
    const std::string program = withSlash(programFolder);
    for (const std::string& folder : {program, program + "../share/dayscape/"}) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(folder + helpFile, error))
            continue;
        // The real name, without "bin/..", for the viewer's title and links.
        const std::filesystem::path real = std::filesystem::canonical(folder, error);
        return error ? folder : withSlash(real.string());
    }
    return withSlash(configuredFolder);
}

} // namespace dayscape
