#include "platform/linux/Directories.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace dayscape {

namespace {

std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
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
        return withSlash(*fromCommandLine);
    // A relative XDG value is invalid and is ignored, as the base-directory rules say.
    if (auto base = environment(variable); base && !base->empty() && base->front() == '/')
        return withSlash(*base) + "dayscape/";
    return withSlash(homeFolder(environment)) + underHome;
}

} // namespace

std::optional<std::string> ProcessEnvironment(const char* name) {
    if (const char* value = std::getenv(name))
        return std::string(value);
    return std::nullopt;
}

std::string ConfigDirectory(const std::optional<std::string>& fromCommandLine, const Environment& environment) {
    return chosen(fromCommandLine, environment, "XDG_CONFIG_HOME", ".config/dayscape/");
}

std::string DataDirectory(const std::optional<std::string>& fromCommandLine, const Environment& environment) {
    return chosen(fromCommandLine, environment, "XDG_DATA_HOME", ".local/share/dayscape/");
}

} // namespace dayscape
