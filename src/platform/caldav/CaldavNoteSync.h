// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's sync: each sync runs on a thread of its own with its own profile service on the
// settings file and its own network access, and its progress and result are posted back to the
// thread that made the service.

#include "core/Types.h"
#include "platform/CalendarServer.h"
#include "platform/NoteSync.h"
#include "platform/Profile.h"
#include "platform/caldav/Passwords.h"

#include <QObject>
#include <QPointer>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

namespace dayscape::caldav {

class CaldavNoteSync final : public NoteSync {
public:
    // profile: the window's, for SyncUrl; makeProfile: a profile service on the same settings file for
    // a sync's thread; events: how resources are read and written (used from the sync's thread);
    // languageCode: the language of the messages (core/Types.h).
    CaldavNoteSync(ProfileService& profile, std::function<std::unique_ptr<ProfileService>()> makeProfile,
                   const ServerEventText& events, QString stateFolder, int languageCode = LANG_ENGLISH);
    ~CaldavNoteSync() override;

    void setHandlers(ProgressHandler progress, ResultHandler result) override;
    void start() override;
    bool running() const override;
    std::string url() const override;
    std::string setUrl(const std::string& url) override;
    void setPassword(const std::string& password, PasswordHandler done) override;

private:
    void launch(const QUrl& url, std::optional<Login> login);
    void finished(const SyncResult& result);
    std::string settingsFile() const;

    ProfileService& m_profile;
    std::function<std::unique_ptr<ProfileService>()> m_makeProfile;
    const ServerEventText& m_events;
    QString m_stateFolder;
    ProgressHandler m_progress;
    ResultHandler m_result;
    // Lives on the thread that made the service: what a sync's thread posts to it runs there.
    std::unique_ptr<QObject> m_receiver;
    std::unique_ptr<QThread> m_thread;
    bool m_again = false;
    bool m_starting = false; // the keyring is being read before the sync's thread starts
    int m_language;
};

} // namespace dayscape::caldav
