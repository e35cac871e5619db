// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/caldav/CaldavNoteSync.h"

#include "core/Settings.h"
#include "platform/caldav/Passwords.h"
#include "platform/caldav/SyncRun.h"
#include "sync/SyncMessages.h"

#include <QDir>
#include <QMetaObject>

namespace dayscape::caldav {

// Runs syncs and keyring writes on one worker thread for the thread that owns this object. Work is
// queued to m_onWorker, which lives on the worker; progress and results are queued back to
// m_receiver, which stays on the owner's thread. The handlers and the flags m_running and m_again
// are therefore touched on the owner's thread alone and need no lock. A start during a sync is
// remembered and carried out by finished.
CaldavNoteSync::CaldavNoteSync(ProfileService& profile, std::function<std::unique_ptr<ProfileService>()> makeProfile,
                               const ServerEventText& events, QString stateFolder, int languageCode)
    : m_profile(profile), m_makeProfile(std::move(makeProfile)), m_events(events),
      m_stateFolder(std::move(stateFolder)), m_receiver(std::make_unique<QObject>()),
      m_worker(std::make_unique<QThread>()), m_onWorker(std::make_unique<QObject>()), m_language(languageCode) {
    m_onWorker->moveToThread(m_worker.get());
    m_worker->start();
}

CaldavNoteSync::~CaldavNoteSync() {
    // A sync stops at its next request's answer at the latest; its result has no one to go to.
    m_worker->quit();
    // Blocks until the work in hand has returned, since that work uses this object and m_receiver
    // through plain pointers.
    m_worker->wait();
    // Only after the thread has ended may its object be deleted from here. Deleting m_receiver
    // last discards calls still queued to it, so none runs on a destroyed service.
    m_onWorker.reset();
    m_receiver.reset();
}

// Every sync and every keyring write runs on the one worker thread, one after the other. QtKeychain
// runs its jobs through one object that stays on the thread of the first job: jobs of threads that
// come and go would wait for ever for a thread that has ended, or be told of after they are gone.
void CaldavNoteSync::onWorker(std::function<void()> work) {
    // Returns at once; the worker's event loop takes the calls in the order they were queued.
    // std::function has to be copyable, so work cannot capture a move-only object.
    QMetaObject::invokeMethod(m_onWorker.get(), std::move(work), Qt::QueuedConnection);
}

std::string CaldavNoteSync::settingsFile() const {
    return SettingsDirFrom(m_profile.windowsDirectory()) + std::string(SettingsFileName);
}

// To be called on the owner's thread, where the handlers are also read; either may be empty.
void CaldavNoteSync::setHandlers(ProgressHandler progress, ResultHandler result) {
    m_progress = std::move(progress);
    m_result = std::move(result);
}

// A remembered start counts as well, so the result handler of the first of two syncs still sees
// true.
bool CaldavNoteSync::running() const { return m_running || m_again; }

std::string CaldavNoteSync::url() const { return ReadSetting(m_profile, settingsFile(), Setting::SyncUrl); }

// Returns an empty string on success, else the message to show. An empty url clears the setting;
// any other is stored in the form SyncUrlOf gives back, and nothing is written if it is refused.
std::string CaldavNoteSync::setUrl(const std::string& url) {
    std::string stored;
    if (!url.empty()) {
        QString why;
        const std::optional<QUrl> checked = SyncUrlOf(QString::fromStdString(url), why, m_language);
        if (!checked)
            return why.toStdString();
        stored = checked->toString().toStdString();
    }
    if (!WriteSetting(m_profile, settingsFile(), Setting::SyncUrl, stored))
        return SyncMessage(m_language, SyncText::SettingsNotSaved);
    return {};
}

void CaldavNoteSync::setPassword(const std::string& password, PasswordHandler done) {
    QString why;
    const std::optional<QUrl> checked = SyncUrlOf(QString::fromStdString(url()), why, m_language);
    std::string error;
    // The keyring entry is keyed by user and URL, so a URL without a user has no place to keep a
    // password.
    if (!checked)
        error = why.toStdString();
    else if (checked->userName().isEmpty())
        error = SyncMessage(m_language, SyncText::UrlWithoutUser);
    if (!error.empty()) {
        // Queued even though the error is known already, so done runs after setPassword has
        // returned, as it does on the other path.
        QMetaObject::invokeMethod(
            m_receiver.get(), [done = std::move(done), error] { done(error); }, Qt::QueuedConnection);
        return;
    }
    QObject* receiver = m_receiver.get();
    // Captures copies and the receiver instead of this; mutable lets done be moved on into the
    // reply. An empty notKept tells that the password was kept.
    onWorker([receiver, language = m_language, key = KeyringKey(checked->userName(), *checked),
              password = QString::fromStdString(password), done = std::move(done)]() mutable {
        QString keyringError;
        std::string notKept;
        if (!Keyring::write(key, password, keyringError))
            notKept = SyncMessage(language, SyncText::KeyringRefused, {keyringError.toStdString()});
        QMetaObject::invokeMethod(
            receiver, [done = std::move(done), notKept] { done(notKept); }, Qt::QueuedConnection);
    });
}

void CaldavNoteSync::start() {
    if (m_running) {
        // A flag and not a counter: three starts during one sync lead to a single further sync.
        m_again = true;
        return;
    }
    const std::string stored = url();
    QString why;
    const std::optional<QUrl> checked =
        stored.empty() ? std::nullopt : SyncUrlOf(QString::fromStdString(stored), why, m_language);
    // No URL posts a SyncResult with nothing set, an unusable one posts Failed with the reason.
    // m_running stays false, as no work was queued.
    if (!checked) {
        SyncResult result;
        if (!stored.empty()) {
            result.status = SyncResult::Status::Failed;
            result.message = why.toStdString();
        }
        QMetaObject::invokeMethod(
            m_receiver.get(),
            [this, result] {
                if (m_result)
                    m_result(result);
            },
            Qt::QueuedConnection);
        return;
    }
    QObject* receiver = m_receiver.get();
    const QUrl url = *checked;
    // Made on this thread but used only by the worker, which keeps it off the window's m_profile.
    // It is held by a shared_ptr below because the lambda must be copyable.
    std::unique_ptr<ProfileService> profile = m_makeProfile();
    m_running = true;
    onWorker([this, receiver, url, profile = std::shared_ptr<ProfileService>(std::move(profile))] {
        // No terminal to ask on: a missing password is told, and set from the window.
        SyncRunParts parts{*profile,
                           m_events,
                           PasswordSources{QDir::homePath() + QStringLiteral("/.netrc"), {}, true},
                           m_stateFolder,
                           [this, receiver](const SyncProgress& progress) {
                               QMetaObject::invokeMethod(
                                   receiver,
                                   [this, progress] {
                                       if (m_progress)
                                           m_progress(progress);
                                   },
                                   Qt::QueuedConnection);
                           },
                           m_language};
        // Occupies the worker until the sync ends. The result is queued to the same receiver after
        // the progress calls, so it arrives after them.
        const SyncResult result = RunSyncWith(url, std::move(parts));
        QMetaObject::invokeMethod(
            receiver, [this, result] { finished(result); }, Qt::QueuedConnection);
    });
}

void CaldavNoteSync::finished(const SyncResult& result) {
    // Cleared before start is called below, which would otherwise only set m_again once more and
    // never launch the remembered sync.
    m_running = false;
    if (m_result)
        m_result(result);
    if (m_again) {
        m_again = false;
        start();
    }
}

} // namespace dayscape::caldav
