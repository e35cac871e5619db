// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands that work on the notes without a window: --get, --set, --list, --export-ics,
// --import-ics and --remind, one function each. Each needs no display, prints one clear line on
// standard error and exits non-zero for input it cannot take.

namespace dayscape {

class CommandLine;

// Each runs its command on the settings file of --config-dir; the exit status.
int RunGet(const CommandLine& line);
int RunSet(const CommandLine& line);
int RunList(const CommandLine& line);
int RunExportIcs(const CommandLine& line);
int RunImportIcs(const CommandLine& line);
int RunRemind(const CommandLine& line);

} // namespace dayscape
