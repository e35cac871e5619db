// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The jobs the session runs for Dayscape with the window closed: the wallpaper of the new day and
// the reminder of today's note, each at login and shortly after midnight. Which files that takes,
// their text, and what to write, remove, enable and disable when an option is turned on or off.
//
// The login part is always an XDG autostart entry: every desktop runs those with the session's
// environment (a systemd session through systemd itself), while a unit started with the user
// manager would run before the desktop has a display to draw on. The midnight part is a systemd
// user timer where a user manager runs, else the open window.

#include "platform/Reporter.h"
#include "platform/SessionStartup.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dayscape {

enum class SessionJob { Wallpaper, Reminder };

// How this program is started again: its absolute path and the folders it was given, each "" when
// it is the default (a job then follows the user's XDG folders as the window does).
struct JobLaunch {
    std::string program;
    std::string configDir;
    std::string dataDir;
};

// The job's command line, program first.
std::vector<std::string> JobArguments(SessionJob job, const JobLaunch& launch);

// A command line as the ExecStart= of a unit: every word that needs it in double quotes, with the
// specifier "%", the variable sign "$" of the arguments, quotes and backslashes escaped so that
// systemd passes each word exactly as given. Nothing when a word holds a control character, which a
// unit line cannot carry, or the program is not an absolute path or holds a quote or backslash,
// which systemd refuses in a program's name.
std::optional<std::string> SystemdCommandLine(const std::vector<std::string>& words);
// A command line as the Exec= of a desktop entry, by the Desktop Entry quoting and escaping rules
// (field codes "%" doubled, reserved characters quoted, the string escapes applied last). Nothing
// for the same words as above, and for a program holding "%", which the desktops look for before
// they read "%%".
std::optional<std::string> DesktopCommandLine(const std::vector<std::string>& words);
// The words of a command line as the two functions above write them; nothing for a line that does
// not read as one of theirs.
std::optional<std::vector<std::string>> SystemdWords(std::string_view line);
std::optional<std::vector<std::string>> DesktopWords(std::string_view line);

struct StartupFile {
    StartupPlace place;
    std::string name;
};

struct StartupFileText {
    StartupFile file;
    std::string text;
};

// The files of the job's arrangement: the autostart entry, the service and the timer.
StartupFile AutostartEntryOf(SessionJob job);
StartupFile ServiceOf(SessionJob job);
StartupFile TimerOf(SessionJob job);
// Their text; nothing when the command line cannot be written safely.
std::optional<std::string> AutostartEntryText(SessionJob job, const JobLaunch& launch);
std::optional<std::string> ServiceText(SessionJob job, const JobLaunch& launch);
std::string TimerText(SessionJob job);

// What a file of the job's names holds: none, one Dayscape wrote (now or an older version), or one
// of the user's own that merely bears the name.
enum class FileOwner { None, Dayscape, User };
FileOwner OwnerOf(const StartupFile& file, const std::optional<std::string>& text);

struct StartupPlan {
    std::vector<std::string> disable; // before the files go
    std::vector<StartupFile> remove;
    std::vector<StartupFileText> write;
    bool reload = false; // a unit file changed
    std::vector<std::string> enable;
    std::vector<StartupFile> usersOwn; // left as they are
    bool unsafeName = false;           // the program or a folder cannot be written into the files
};

// What the files are now, as the plan needs them.
struct FoundFile {
    StartupFile file;
    std::optional<std::string> text;
    bool programGone = false; // Dayscape's file names a program that no longer exists
};

// The steps that bring the job's files to what is wanted. Turned on: the entry and, with a user
// manager, the service and timer, each written only when it differs from what is there; turned off
// (or a part this session does not use): Dayscape's own files of this configuration, or of a
// program that is gone, are removed. A user's own file of the same name is never touched.
StartupPlan PlanStartup(SessionJob job, bool wanted, const JobLaunch& launch, const StartupSession& session,
                        const std::vector<FoundFile>& found);

// Reads the job's files, plans and carries the plan out. What went wrong is told through reporter,
// once, and stops nothing: the quit goes on. Returns true when everything was done.
bool ArrangeSessionJob(SessionStartup& startup, Reporter& reporter, SessionJob job, bool wanted,
                       const JobLaunch& launch);

// Whether the open window must run the job itself when the day changes: no timer does it.
bool WindowRunsJobAtMidnight(const StartupSession& session);

} // namespace dayscape
