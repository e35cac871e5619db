// SPDX-License-Identifier: GPL-3.0-or-later
// The window's sync service against a real server (run by tests/sync/caldav-servers.sh; skipped
// without one): a sync runs on its own thread while this one's event loop goes on, and its progress
// and result arrive on this thread.
#include "platform/caldav/CaldavNoteSync.h"

#include "CaldavTestSupport.h"
#include "appointments/NoteCommands.h"
#include "core/MainState.h"
#include "core/Settings.h"
#include "platform/ical/IcalServerEvents.h"
#include "platform/linux/IniProfile.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace dayscape::caldav {
namespace {

class NoteSyncService : public ::testing::Test {
protected:
    void SetUp() override {
        test::coreApp();
        const QByteArray server = qgetenv("XANDIKOS_URL");
        if (server.isEmpty())
            GTEST_SKIP() << "no CalDAV server: run through tests/sync/caldav-servers.sh";
        calendar = QString::fromUtf8(server) + QStringLiteral("user/calendars/window-%1/").arg(++s_calendars);
        state.SettingsDir = SettingsDirFrom(profile.windowsDirectory());
    }

    // Runs this thread's event loop until the result came, at most a minute.
    SyncResult waitForResult() {
        QEventLoop loop;
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        std::optional<SyncResult> got;
        sync.setHandlers(
            [this](const SyncProgress& progress) {
                EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
                progressSeen.push_back(progress);
            },
            [&](const SyncResult& result) {
                EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
                results.push_back(result);
                got = result;
                if (!sync.running())
                    loop.quit();
            });
        loop.exec();
        return got.value_or(SyncResult{});
    }

    static inline int s_calendars = 0;
    QTemporaryDir folder;
    IniProfileService profile{folder.filePath(QStringLiteral("config")).toStdString()};
    MainState state;
    AppointmentStore store{profile, state};
    IcalServerEvents events{0, "-//Dayscape//Test//EN"};
    CaldavNoteSync sync{
        profile,
        [this] { return std::make_unique<IniProfileService>(folder.filePath(QStringLiteral("config")).toStdString()); },
        events, folder.filePath(QStringLiteral("state"))};
    QString calendar;
    std::vector<SyncProgress> progressSeen;
    std::vector<SyncResult> results;
};

TEST_F(NoteSyncService, WithoutAUrlASyncIsOffAndAsksNoServer) {
    sync.start();
    EXPECT_EQ(waitForResult().status, SyncResult::Status::Off);
    EXPECT_NE(sync.setUrl("https://anna:secret@host/cal/"), "");
    EXPECT_EQ(ReadSetting(profile, state.settingsFile(), Setting::SyncUrl), "");
}

TEST_F(NoteSyncService, ASyncRunsBesideTheEventLoopAndTellsItsProgressAndResult) {
    for (int day = 1; day <= 20; ++day)
        SetNote(store, {2027, 3, day}, 0, "note " + std::to_string(day));
    ASSERT_EQ(sync.setUrl(calendar.toStdString()), "");
    EXPECT_EQ(sync.url(), calendar.toStdString());

    // The event loop keeps running while the sync waits for the server.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(1);
    sync.start();
    EXPECT_TRUE(sync.running());
    // Asked again while running: one more sync follows, however often it is asked.
    sync.start();
    sync.start();
    const SyncResult first = waitForResult();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].status, SyncResult::Status::Completed) << results[0].message;
    EXPECT_EQ(results[0].sent, 20);
    EXPECT_TRUE(results[0].summary.starts_with("20 notes sent"));
    EXPECT_EQ(results[1].summary, "0 notes sent, 0 received, 0 deleted, 0 days merged, 0 events left as they are");
    EXPECT_EQ(first.status, SyncResult::Status::Completed);
    EXPECT_GT(ticks, 0);
    ASSERT_FALSE(progressSeen.empty());
    EXPECT_EQ(progressSeen.back().sent, 20);
    EXPECT_EQ(progressSeen.back().toSend, 20);
    EXPECT_FALSE(sync.running());
}

TEST_F(NoteSyncService, AFailedSyncSaysWhyAndChangesNoNote) {
    SetNote(store, {2027, 3, 1}, 0, "kept");
    ASSERT_EQ(sync.setUrl("http://127.0.0.1:1/cal/"), "");
    sync.start();
    const SyncResult result = waitForResult();
    EXPECT_EQ(result.status, SyncResult::Status::Failed);
    EXPECT_NE(result.message.find("cannot reach 127.0.0.1"), std::string::npos) << result.message;
    EXPECT_EQ(NoteOf(store, {2027, 3, 1})->note, "kept");
    // Turned off again.
    EXPECT_EQ(sync.setUrl(""), "");
    EXPECT_EQ(sync.url(), "");
}

// A password set from the window goes into the keyring, and the sync's own thread reads it there.
// Run with a keyring (tests/sync/with-keyring.sh) and a Radicale; skipped otherwise.
TEST(NoteSyncKeyring, APasswordSetFromTheWindowIsTheOneTheSyncSends) {
    test::coreApp();
    const QByteArray server = qgetenv("RADICALE_URL");
    if (server.isEmpty() || qEnvironmentVariableIsEmpty("DAYSCAPE_TEST_KEYRING"))
        GTEST_SKIP() << "needs a keyring and a Radicale: run through with-keyring.sh and caldav-servers.sh";
    const QString user = qEnvironmentVariable("RADICALE_USER");
    QUrl calendar(QString::fromUtf8(server) + user + QStringLiteral("/window/"));
    calendar.setUserName(user);
    QTemporaryDir folder;
    const std::string config = folder.filePath(QStringLiteral("config")).toStdString();
    IniProfileService profile{config};
    MainState state;
    state.SettingsDir = SettingsDirFrom(profile.windowsDirectory());
    AppointmentStore store{profile, state};
    SetNote(store, {2027, 3, 1}, 0, "from the window");
    IcalServerEvents events{0, "-//Dayscape//Test//EN"};
    CaldavNoteSync sync{profile, [&] { return std::make_unique<IniProfileService>(config); }, events,
                        folder.filePath(QStringLiteral("state"))};
    ASSERT_EQ(sync.setUrl(calendar.toString().toStdString()), "");

    auto resultOfOneSync = [&] {
        QEventLoop loop;
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        SyncResult got;
        sync.setHandlers({}, [&](const SyncResult& result) {
            got = result;
            loop.quit();
        });
        sync.start();
        loop.exec();
        return got;
    };
    auto setPassword = [&](const std::string& password) {
        QEventLoop loop;
        std::string error = "no answer";
        sync.setPassword(password, [&](const std::string& e) {
            error = e;
            loop.quit();
        });
        loop.exec();
        return error;
    };
    // No password anywhere yet: the sync says so.
    const SyncResult without = resultOfOneSync();
    EXPECT_EQ(without.status, SyncResult::Status::Failed);
    EXPECT_NE(without.message.find("asks for the password of " + user.toStdString()), std::string::npos)
        << without.message;

    ASSERT_EQ(setPassword("wrong"), "");
    const SyncResult refused = resultOfOneSync();
    EXPECT_NE(refused.message.find("(password from the keyring)"), std::string::npos) << refused.message;

    ASSERT_EQ(setPassword(qEnvironmentVariable("RADICALE_PASSWORD").toStdString()), "");
    const SyncResult synced = resultOfOneSync();
    EXPECT_EQ(synced.status, SyncResult::Status::Completed) << synced.message;
    EXPECT_EQ(synced.sent, 1);
    // And every sync after it, as an open window runs them, reads the keyring again: QtKeychain
    // sends every job through one object that stays on the thread of the first job.
    for (int day = 2; day <= 3; ++day) {
        SetNote(store, {2027, 3, day}, 0, "later");
        const SyncResult later = resultOfOneSync();
        EXPECT_EQ(later.status, SyncResult::Status::Completed) << "sync after the password, day " << day;
        EXPECT_EQ(later.sent, 1);
    }
    // Nothing of it in Dayscape's files.
    for (const QString& file :
         {QString::fromStdString(state.settingsFile()), folder.filePath(QStringLiteral("state"))}) {
        QFile read(file);
        if (read.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(read.readAll().contains(qgetenv("RADICALE_PASSWORD"))) << file.toStdString();
        }
    }
}

} // namespace
} // namespace dayscape::caldav
