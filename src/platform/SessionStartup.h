// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the user's session starts by itself: the autostart entries run at login, and the units of the
// systemd user manager, which runs timers.

#include <string>
#include <vector>

namespace dayscape {

// $XDG_CONFIG_HOME/systemd/user/ and $XDG_CONFIG_HOME/autostart/.
enum class StartupPlace { UserUnits, Autostart };

struct StartupSession {
    bool sandboxed = false;   // neither place is the session's own from here (Flatpak, Snap)
    bool userManager = false; // a systemd user manager runs for this user and answers
};

class SessionStartup {
public:
    virtual ~SessionStartup() = default;
    // What this session offers.
    virtual StartupSession session() = 0;
    // The text of the file name in place; false when there is none (or it cannot be read).
    virtual bool read(StartupPlace place, const std::string& name, std::string& text) = 0;
    // Replaces the file whole, in one step, making its folder when needed; false with error set.
    virtual bool write(StartupPlace place, const std::string& name, const std::string& text, std::string& error) = 0;
    // Removes the file; a file that is not there counts as removed.
    virtual bool remove(StartupPlace place, const std::string& name, std::string& error) = 0;
    // Whether path names an executable file.
    virtual bool programExists(const std::string& path) = 0;
    // The user manager reads the unit files again.
    virtual bool reload(std::string& error) = 0;
    // Enables the units (as their [Install] section says) and starts them.
    virtual bool enable(const std::vector<std::string>& units, std::string& error) = 0;
    // Stops the units and disables them; with no user manager, removes the links that enabled them.
    virtual bool disable(const std::vector<std::string>& units, std::string& error) = 0;
    // Starts the program with these arguments, without a shell and without waiting for it.
    virtual bool launch(const std::vector<std::string>& arguments) = 0;
};

} // namespace dayscape
