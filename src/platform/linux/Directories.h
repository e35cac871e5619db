// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where Dayscape keeps its files: the configuration folder (Orbe.INI, WIN.INI) and the data folder.

#include "platform/linux/ProcessEnvironment.h"

#include <optional>
#include <string>
#include <string_view>

namespace dayscape {

// The --config-dir value, else $XDG_CONFIG_HOME/dayscape, else $HOME/.config/dayscape; ends in "/".
std::string ConfigDirectory(const std::optional<std::string>& fromCommandLine,
                            const Environment& environment = ProcessEnvironment);
// The --data-dir value, else $XDG_DATA_HOME/dayscape, else $HOME/.local/share/dayscape; ends in "/".
std::string DataDirectory(const std::optional<std::string>& fromCommandLine,
                          const Environment& environment = ProcessEnvironment);

// The folder of the help files, ending in "/": the program's own folder when helpFile is there (a
// build tree), else ../share/dayscape from it (an installed tree, whatever its prefix), else the
// folder configured at build time.
std::string HelpDirectory(const std::string& programFolder, const std::string& configuredFolder,
                          const std::string& helpFile);

// A name as it can be shown in a message: bytes outside printable ASCII as \xNN, so any name prints
// as one plain line, and one that is not UTF-8 shows its bytes.
std::string PrintableName(std::string_view name);

} // namespace dayscape
