// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two-way sync of the notes with a CalDAV calendar collection, as the window asks for it: one sync
// of the stored URL at a time, in the background, so that drawing and typing never wait for the
// network. What a sync did comes back on the thread that made the service.

#include <functional>
#include <string>

namespace dayscape {

// How far a sync has come: a first sync of thousands of notes takes minutes.
struct SyncProgress {
    int sent = 0;   // notes sent to the server so far in this sync
    int toSend = 0; // notes this sync sends in all
};

// What one sync did, or why it stopped.
struct SyncResult {
    enum class Status {
        Completed, // both sides hold the same notes now (merged days included)
        Failed,    // stopped: message says why; what was done stays done, the next sync does the rest
        Off,       // no URL is stored: nothing was asked of any server
    };
    Status status = Status::Off;
    // Failed: one line naming the cause in the user's language (server unreachable, login refused and
    // where the password came from, certificate not trusted, server error...).
    std::string message;
    int sent = 0;              // notes created or updated on the server
    int received = 0;          // days whose note came from the server (new or changed)
    int deleted = 0;           // notes or events deleted, on either side
    int merged = 0;            // days changed on both sides, now holding both texts
    int leftAlone = 0;         // events of the collection that are no note (timed, repeating...) and stay as they are
    bool notesChanged = false; // the settings file was written: the notes on screen may be out of date
    std::string summary;       // Completed: the one line `--sync` prints
    std::string asideFile;     // a merged day's server text too long to join the note was kept here
};

class NoteSync {
public:
    using ProgressHandler = std::function<void(const SyncProgress&)>;
    using ResultHandler = std::function<void(const SyncResult&)>;
    using PasswordHandler = std::function<void(const std::string& error)>;

    virtual ~NoteSync() = default;

    // The handlers are called on the thread that made the service, from its event loop, never from
    // inside a call of this interface.
    virtual void setHandlers(ProgressHandler progress, ResultHandler result) = 0;

    // Starts one sync of the stored URL and returns at once. Asked while a sync runs, one more sync
    // follows it (a note saved meanwhile is sent then); any number of such asks make one. With no
    // URL stored, the result handler hears Status::Off.
    virtual void start() = 0;
    // Whether a sync is running or waiting to follow the running one.
    virtual bool running() const = 0;

    // The stored URL; "" when sync is off.
    virtual std::string url() const = 0;
    // Stores url (http or https, a collection's folder, no password in it) as the one synced from
    // now on; "" turns sync off. Returns "" when stored, else why it was refused, in the user's
    // language.
    virtual std::string setUrl(const std::string& url) = 0;
    // Keeps password in the desktop's keyring for the stored URL's user and host; done hears "" or
    // why it could not be kept, on the thread that made the service. The password is written to no
    // file of Dayscape's.
    virtual void setPassword(const std::string& password, PasswordHandler done) = 0;
};

} // namespace dayscape
