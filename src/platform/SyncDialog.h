// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's small dialog of the sync: what the last sync did, the collection's URL and the
// password, asked modally.

#include <string>

namespace dayscape {

// Its texts, in the run's language.
struct SyncDialogTexts {
    std::string entry; // the window's context menu entry that opens the dialog, its access key marked
    std::string title;
    std::string urlLabel;      // before the URL field, with its access key marked by "&"
    std::string urlHint;       // shown in the empty URL field: what a URL looks like
    std::string passwordLabel; // before the password field, with its access key marked by "&"
    std::string passwordHint;  // shown in the empty password field: where the password comes from then
    std::string ok;            // keeps what was typed and syncs now
    std::string cancel;
    std::string turnOff; // forgets the URL: the notes stay on this machine only
};

struct SyncDialogAnswer {
    enum class Choice { Cancel, Ok, TurnOff };
    Choice choice = Choice::Cancel;
    std::string url;      // as typed, blanks around it removed
    std::string password; // "" when left empty: the one kept stays
};

class SyncDialog {
public:
    virtual ~SyncDialog() = default;
    // Shows the dialog with url in its field and status above it, and returns when the user chose.
    // The password field starts empty. The window's events (a sync's progress among them) go on
    // meanwhile.
    virtual SyncDialogAnswer ask(const SyncDialogTexts& texts, const std::string& url, const std::string& status) = 0;
    // While ask runs: shows a new status; does nothing otherwise.
    virtual void showStatus(const std::string& status) = 0;
};

} // namespace dayscape
