// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/caldav/CaldavNoteSync.h"

#include "core/Settings.h"
#include "platform/caldav/Passwords.h"
#include "platform/caldav/SyncRun.h"
#include "sync/SyncMessages.h"

#include <QDir>
#include <QMetaObject>

namespace dayscape::caldav {

CaldavNoteSync::CaldavNoteSync(ProfileService& profile, std::function<std::unique_ptr<ProfileService>()> makeProfile,
                               const ServerEventText& events, QString stateFolder, int languageCode)
    : m_profile(profile), m_makeProfile(std::move(makeProfile)), m_events(events),
      m_stateFolder(std::move(stateFolder)), m_receiver(std::make_unique<QObject>()), m_language(languageCode) {}

CaldavNoteSync::~CaldavNoteSync() {
    // A sync stops at its next request's answer at the latest; its result has no one to go to.
    if (m_thread)
        m_thread->wait();
    m_receiver.reset();
}

std::string CaldavNoteSync::settingsFile() const {
    return SettingsDirFrom(m_profile.windowsDirectory()) + std::string(SettingsFileName);
}

void CaldavNoteSync::setHandlers(ProgressHandler progress, ResultHandler result) {
    m_progress = std::move(progress);
    m_result = std::move(result);
}

bool CaldavNoteSync::running() const { return m_thread != nullptr || m_starting || m_again; }

std::string CaldavNoteSync::url() const { return ReadSetting(m_profile, settingsFile(), Setting::SyncUrl); }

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
    if (!checked)
        error = why.toStdString();
    else if (checked->userName().isEmpty())
        error = SyncMessage(m_language, SyncText::UrlWithoutUser);
    QString keyringError;
    if (error.empty() &&
        !Keyring::write(KeyringKey(checked->userName(), *checked), QString::fromStdString(password), keyringError))
        error = SyncMessage(m_language, SyncText::KeyringRefused, {keyringError.toStdString()});
    QMetaObject::invokeMethod(
        m_receiver.get(), [done = std::move(done), error] { done(error); }, Qt::QueuedConnection);
}

void CaldavNoteSync::start() {
    if (m_thread || m_starting) {
        m_again = true;
        return;
    }
    const std::string stored = url();
    QString why;
    const std::optional<QUrl> checked =
        stored.empty() ? std::nullopt : SyncUrlOf(QString::fromStdString(stored), why, m_language);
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
    // QtKeychain answers on the thread that asks, from its event loop: the window's thread reads the
    // password without waiting, and the sync's thread is handed what it found.
    m_starting = true;
    const QUrl url = *checked;
    if (url.userName().isEmpty()) {
        launch(url, std::nullopt);
        return;
    }
    Keyring::readLater(KeyringKey(url.userName(), url), m_receiver.get(), [this, url](std::optional<QString> password) {
        launch(url, password ? std::optional<Login>(Login{url.userName(), *password, Login::Source::Keyring})
                             : std::nullopt);
    });
}

void CaldavNoteSync::launch(const QUrl& url, std::optional<Login> login) {
    m_starting = false;
    QObject* receiver = m_receiver.get();
    std::shared_ptr<ProfileService> profile(m_makeProfile());
    // No terminal to ask on: a missing password is told, and set from the window.
    PasswordSources passwords{QDir::homePath() + QStringLiteral("/.netrc"), {}, false, std::move(login)};
    m_thread.reset(QThread::create([this, receiver, url, profile, passwords] {
        SyncRunParts parts{*profile,
                           m_events,
                           passwords,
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
        const SyncResult result = RunSyncWith(url, std::move(parts));
        QMetaObject::invokeMethod(
            receiver, [this, result] { finished(result); }, Qt::QueuedConnection);
    }));
    m_thread->start();
}

void CaldavNoteSync::finished(const SyncResult& result) {
    m_thread->wait();
    m_thread.reset();
    if (m_result)
        m_result(result);
    if (m_again) {
        m_again = false;
        start();
    }
}

} // namespace dayscape::caldav
