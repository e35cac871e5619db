// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --sync [URL | off]: one two-way sync of the notes with a CalDAV calendar, then exit. A URL given is
// stored first (SyncUrl) and used from then on, by the window too; "off" forgets it.

namespace dayscape {

class CommandLine;

// 0 synced, 1 failed (one line on standard error says why), 2 the command was given wrong.
int RunSync(const CommandLine& line);

} // namespace dayscape
