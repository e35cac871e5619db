#pragma once
// Where Dayscape keeps its files: the configuration folder (Orbe.INI, WIN.INI) and the data folder.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// A name as it can be shown in a message: bytes outside printable ASCII as \xNN, so any name prints
// as one plain line, and one that is not UTF-8 shows its bytes.
std::string PrintableName(std::string_view name);

} // namespace dayscape
