// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// String keys of one GSettings schema set in this process through GIO, as one change that the
// desktop sees at once, with a bounded wait for the settings service (dconf) to take it.

#include <chrono>
#include <string>
#include <vector>

namespace dayscape {

struct StringSetting {
    std::string key;
    std::string value;
};

enum class KeyOutcome {
    Set,     // part of the change the backend took
    Missing, // the installed schema has no such key (an older desktop)
    Refused, // the key is locked or the backend may not write it
    Lost,    // set, but not kept: the settings service is out of reach or refused it
};

struct GSettingsChange {
    enum class Result {
        Applied,   // every key the schema has and the backend may write is set; see keys
        NoGio,     // GIO's library could not be loaded
        NoSchema,  // the schema is not installed
        NoBackend, // only GIO's stand-in in memory, which nothing else reads, would take the change
        NoBus,     // dconf, the backend, has no session bus to reach its service by
        NoAnswer,  // the settings service did not confirm the change in time
    };
    Result result = Result::NoAnswer;
    std::vector<KeyOutcome> keys; // one for each setting asked for, in their order, when Applied
};

// Starts GIO's own setting up (its library, schemas and backend, and dconf's session bus) on a
// thread of its own, so that a change soon after finds it done. Nothing is waited for.
void PrepareGSettings();

// Sets the keys of schema to their values as one change and waits at most timeout for the settings
// backend to take it. The work runs on a thread of its own: one that a silent service holds is left
// to end with the process, so the caller is never held longer than timeout.
GSettingsChange ChangeGSettings(const std::string& schema, const std::vector<StringSetting>& settings,
                                std::chrono::milliseconds timeout);

} // namespace dayscape
