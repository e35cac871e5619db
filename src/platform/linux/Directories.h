#pragma once
// Where Dayscape keeps its files: the configuration folder (Orbe.INI, WIN.INI) and the data folder.

#include <functional>
#include <optional>
#include <string>

namespace dayscape {

// Looks up an environment variable; nothing when it is unset.
using Environment = std::function<std::optional<std::string>(const char* name)>;
// The environment of this process.
std::optional<std::string> ProcessEnvironment(const char* name);

// The --config-dir value, else $XDG_CONFIG_HOME/dayscape, else $HOME/.config/dayscape; ends in "/".
std::string ConfigDirectory(const std::optional<std::string>& fromCommandLine,
                            const Environment& environment = ProcessEnvironment);
// The --data-dir value, else $XDG_DATA_HOME/dayscape, else $HOME/.local/share/dayscape; ends in "/".
std::string DataDirectory(const std::optional<std::string>& fromCommandLine,
                          const Environment& environment = ProcessEnvironment);

} // namespace dayscape
