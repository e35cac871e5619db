// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncCommand.h"

#include "CommandLine.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/Version.h"
#include "platform/caldav/Passwords.h"
#include "platform/caldav/SyncFolder.h"
#include "platform/caldav/SyncRun.h"
#include "platform/ical/IcalServerEvents.h"
#include "platform/linux/Directories.h"
#include "platform/linux/IniProfile.h"
#include "platform/linux/ProcessEnvironment.h"
#include "sync/SyncMessages.h"

#include <QDir>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace dayscape {

namespace {

// Runs one sync of the notes against the calendar address kept in the settings. An address on the
// command line is checked and stored first, then read back, so a new one and one stored earlier
// take the same path to RunSyncWith(). The word off clears the setting and returns before any
// sync. Arguments that cannot be used end with 2, a failed write or sync with 1, and the summary
// reaches standard output only after a completed sync.
constexpr const char* Usage = "usage: dayscape [--config-dir DIR] --sync [URL | off]";

// Notes sent of all, on one line of the terminal rewritten as the sync goes.
void showProgress(const SyncProgress& progress) {
    std::fprintf(stderr, "\rdayscape: sending notes: %d of %d", progress.sent, progress.toSend);
    // The line is ended only at the last note, so that whatever is printed next starts on a line
    // of its own.
    if (progress.sent == progress.toSend)
        std::fputc('\n', stderr);
    std::fflush(stderr);
}

} // namespace

int RunSync(const CommandLine& line) {
    const QStringList given = line.positionalArguments();
    IniProfileService profile(ConfigDirectory(line.folder(Option::ConfigDir)));
    const int language = GetLanguageCode(profile, ProcessEnvironment);
    if (given.size() > 1)
        return Fail(SyncMessage(language, SyncText::OneUrlAtMost) + '\n' + Usage, 2);
    const std::string settings = SettingsDirFrom(profile.windowsDirectory()) + std::string(SettingsFileName);
    if (!given.isEmpty() && given.first() == QLatin1String("off")) {
        if (!WriteSetting(profile, settings, Setting::SyncUrl, ""))
            return 1;
        std::puts("sync is off: the notes stay as they are, here and on the server");
        return 0;
    }
    if (!given.isEmpty()) {
        QString why;
        const std::optional<QUrl> url = caldav::SyncUrlOf(given.first(), why, language);
        if (!url)
            return Fail(why.toStdString(), 2);
        // Stored before the sync runs, so the address stays in the settings even when that sync
        // fails.
        if (!WriteSetting(profile, settings, Setting::SyncUrl, url->toString().toStdString()))
            return 1;
    }
    const std::string stored = ReadSetting(profile, settings, Setting::SyncUrl);
    if (stored.empty())
        return Fail(SyncMessage(language, SyncText::NoUrlStored) + '\n' + Usage, 2);
    QString why;
    // Checked again because the setting may not come from this run. A bad one gives 1, not 2,
    // since the command itself was given right.
    const std::optional<QUrl> url = caldav::SyncUrlOf(QString::fromStdString(stored), why, language);
    if (!url)
        return Fail(SyncMessage(language, SyncText::StoredUrlUnusable, {why.toStdString()}), 1);

    const IcalServerEvents events(std::time(nullptr), "-//Dayscape//Dayscape " + std::string(Version) + "//EN");
    caldav::PasswordSources passwords{QDir::homePath() + QStringLiteral("/.netrc"), caldav::AskOnTerminal, true};
    caldav::SyncRunParts parts{profile, events, passwords, caldav::SyncStateFolder(), {}, language};
    // Progress is shown only on a terminal; in a log file the carriage returns would pile up as
    // clutter.
    if (isatty(STDERR_FILENO))
        parts.progress = showProgress;
    const SyncResult result = caldav::RunSyncWith(*url, parts);
    if (result.status != SyncResult::Status::Completed)
        return Fail(SyncMessage(language, SyncText::SyncFailed, {result.message}));
    // Goes to standard error, leaving the summary alone on standard output.
    if (!result.asideFile.empty())
        std::fprintf(stderr, "dayscape: %s\n",
                     SyncMessage(language, SyncText::TextKeptAside, {result.asideFile}).c_str());
    std::puts(result.summary.c_str());
    return 0;
}

} // namespace dayscape
