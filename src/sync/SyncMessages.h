// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the sync tells the user when it cannot do its work, in the language of the run: one line that
// names the cause, the same in the window and on the command line.

#include <initializer_list>
#include <string>
#include <string_view>

namespace dayscape {

enum class SyncText {
    Unreachable,       // %1 host, %2 the system's reason
    Certificate,       // %1 host, %2 the TLS library's reason
    Redirect,          // %1 host, %2 status, %3 where to
    LoginRefused,      // %1 host, %2 user, %3 where the password came from
    LoginWithoutUser,  // %1 host
    PasswordNotFound,  // %1 host, %2 user
    Forbidden,         // %1 host, %2 the request
    NotFound,          // %1 host
    Changed,           // %1 host
    Full,              // %1 host
    ServerError,       // %1 host, %2 the request, %3 status
    NotMultistatus,    // %1 host
    NotACalendar,      // %1 URL
    NotesNotSaved,     //
    StateNotSaved,     // %1 the system's reason
    AsideNotKept,      // %1 day, %2 file, %3 the system's reason
    NotAUrl,           // %1 what was given
    PasswordInUrl,     // %1 user, %2 host
    QueryInUrl,        //
    UrlWithoutUser,    //
    SettingsNotSaved,  //
    KeyringRefused,    // %1 the keyring's reason
    SyncFailed,        // %1 the cause
    NoUrlStored,       //
    StoredUrlUnusable, // %1 why
    OneUrlAtMost,      //
    TextKeptAside,     // %1 file
    SourceKeyring,     // "the keyring", as %3 of LoginRefused
    SourceTerminal,    // "the terminal"
};

// The text in the language of languageCode (French 33, Spanish 34, else English), with %1, %2 and %3
// replaced by the arguments in order.
std::string SyncMessage(int languageCode, SyncText text, std::initializer_list<std::string_view> arguments = {});

} // namespace dayscape
