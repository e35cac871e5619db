// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncCommand.h"

#include "CommandLine.h"
#include "core/Settings.h"
#include "core/Version.h"
#include "platform/caldav/Passwords.h"
#include "platform/caldav/SyncFolder.h"
#include "platform/caldav/SyncRun.h"
#include "platform/ical/IcalServerEvents.h"
#include "platform/linux/Directories.h"
#include "platform/linux/IniProfile.h"

#include <QDir>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace dayscape {

namespace {

constexpr const char* Usage = "usage: dayscape [--config-dir DIR] --sync [URL | off]";

// Notes sent of all, on one line of the terminal rewritten as the sync goes.
void showProgress(const SyncProgress& progress) {
    std::fprintf(stderr, "\rdayscape: sending notes: %d of %d", progress.sent, progress.toSend);
    if (progress.sent == progress.toSend)
        std::fputc('\n', stderr);
    std::fflush(stderr);
}

} // namespace

int RunSync(const CommandLine& line) {
    const QStringList given = line.positionalArguments();
    if (given.size() > 1)
        return Fail(std::string("--sync takes one URL at most\n") + Usage, 2);
    IniProfileService profile(ConfigDirectory(line.folder(Option::ConfigDir)));
    const std::string settings = SettingsDirFrom(profile.windowsDirectory()) + std::string(SettingsFileName);
    if (!given.isEmpty() && given.first() == QLatin1String("off")) {
        if (!WriteSetting(profile, settings, Setting::SyncUrl, ""))
            return 1;
        std::puts("sync is off: the notes stay as they are, here and on the server");
        return 0;
    }
    if (!given.isEmpty()) {
        QString why;
        const std::optional<QUrl> url = caldav::SyncUrlOf(given.first(), why);
        if (!url)
            return Fail(why.toStdString(), 2);
        if (!WriteSetting(profile, settings, Setting::SyncUrl, url->toString().toStdString()))
            return 1;
    }
    const std::string stored = ReadSetting(profile, settings, Setting::SyncUrl);
    if (stored.empty())
        return Fail(std::string("no calendar URL is stored yet: give one\n") + Usage, 2);
    QString why;
    const std::optional<QUrl> url = caldav::SyncUrlOf(QString::fromStdString(stored), why);
    if (!url)
        return Fail("the stored calendar URL cannot be used: " + why.toStdString(), 1);

    const IcalServerEvents events(std::time(nullptr), "-//Dayscape//Dayscape " + std::string(Version) + "//EN");
    caldav::PasswordSources passwords{QDir::homePath() + QStringLiteral("/.netrc"), caldav::AskOnTerminal, true};
    caldav::SyncRunParts parts{profile, events, passwords, caldav::SyncStateFolder()};
    if (isatty(STDERR_FILENO))
        parts.progress = showProgress;
    const SyncResult result = caldav::RunSyncWith(*url, parts);
    if (result.status != SyncResult::Status::Completed)
        return Fail("sync failed: " + result.message);
    if (!result.asideFile.empty())
        std::fprintf(stderr, "dayscape: a merged day's server text did not fit in its note: it is kept in %s\n",
                     result.asideFile.c_str());
    std::puts(result.summary.c_str());
    return 0;
}

} // namespace dayscape
