// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoteCommandLine.h"
#include "CommandLine.h"

#include "appointments/CalendarExchange.h"
#include "appointments/NoteCommands.h"
#include "appointments/Reminder.h"
#include "core/Language.h"
#include "core/MainState.h"
#include "core/Types.h"
#include "core/Version.h"
#include "platform/ical/IcalCalendarFile.h"
#include "platform/linux/Directories.h"
#include "platform/linux/IniProfile.h"
#include "platform/linux/ProcessEnvironment.h"
#include "platform/linux/SystemClock.h"
#include "platform/session/DBusNotifier.h"

#include <QFile>
#include <QSaveFile>
#include <QtGlobal>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

namespace dayscape {

namespace {

// iCalendar through libical, naming this program and version as the file's producer.
IcalCalendarFile calendarFile() {
    return IcalCalendarFile(std::time(nullptr), "-//Dayscape//Dayscape " + std::string(Version) + "//EN");
}

void print(const std::string& line) {
    // Writing by length keeps a null byte from cutting the line short, and a percent sign is never
    // read as a format.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

// The date given, or why it is not one.
std::optional<Date> dateArgument(const QString& text, std::string& error) {
    const std::optional<Date> day = ParseIsoDate(text.toStdString());
    // The error is touched only on failure, so a caller can pass the same string for several
    // dates.
    if (!day)
        error = "'" + text.toStdString() + "' is not a day from 1900-01-01 to 9999-12-31 written YYYY-MM-DD";
    return day;
}

// The profile and the store the window uses, on the same settings file.
struct Notes {
    // Members are built in the order they are declared, so profile and state exist when store is
    // made from them. SettingsDir is filled in after that, in the constructor's body, before any
    // command uses the store.
    explicit Notes(const CommandLine& line) : profile(ConfigDirectory(line.folder(Option::ConfigDir))) {
        state.SettingsDir = profile.windowsDirectory();
    }
    IniProfileService profile;
    MainState state;
    AppointmentStore store{profile, state};
};

// Qt's D-Bus thread can still be reading when the program's static objects go at exit, and then
// prints warnings about types that no longer exist. They say nothing to the user, whom the reminder
// promises one line at most, so only Qt's critical and fatal messages are let through.
void keepQtDiagnosticsOffStandardError() {
    // The handler serves the whole process and is not taken back, so it is still in place during
    // exit.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
}

} // namespace

int RunGet(const CommandLine& line) {
    Notes notes(line);
    std::string error;
    const std::optional<Date> day = dateArgument(line.value(Option::Get), error);
    if (!day)
        return Fail(error, 2);
    // A day without a note prints nothing and still ends with 0.
    if (const std::optional<DayNote> note = NoteOf(notes.store, *day))
        print(PrintedNote(note->note));
    return 0;
}

int RunSet(const CommandLine& line) {
    Notes notes(line);
    std::string error;
    const std::optional<Date> day = dateArgument(line.value(Option::Set), error);
    if (!day)
        return Fail(error, 2);
    const QStringList text = line.positionalArguments();
    // Text with spaces must be quoted: Buy milk without quotes arrives as two arguments and is
    // refused. Missing text is refused as well, so that emptying a day takes an explicit "".
    if (text.size() != 1)
        return Fail("--set needs the note's text as one argument (\"\" empties the day)", 2);
    int colour = 0;
    if (line.isSet(Option::Colour)) {
        bool number = false;
        colour = line.value(Option::Colour).toInt(&number);
        // This catches only what is not a whole number; a number outside 0 to 4 goes on to
        // SetNote().
        if (!number)
            return Fail("the colour must be 0 to 4", 2);
    }
    const SetOutcome outcome = SetNote(notes.store, *day, colour, text.first().toStdString());
    // A refusal is wrong input, told here with status 2. A note accepted but not saved gives 1,
    // with no message from this function.
    if (!outcome.refusal.empty())
        return Fail(outcome.refusal, 2);
    return outcome.saved ? 0 : 1;
}

int RunList(const CommandLine& line) {
    Notes notes(line);
    const QStringList dates = line.positionalArguments();
    if (dates.size() > 2)
        return Fail("--list takes at most two dates, FROM and TO", 2);
    const Date today = SystemClock().today();
    Date from{today.year, today.month, 1};
    // 31 serves as the end of every month, since no month has a later day.
    Date to{today.year, today.month, 31};
    std::string error;
    if (!dates.isEmpty()) {
        const std::optional<Date> first = dateArgument(dates[0], error);
        if (!first)
            return Fail(error, 2);
        from = *first;
        // A single date lists that day alone; a second one then replaces only the end.
        to = *first;
    }
    if (dates.size() == 2) {
        const std::optional<Date> last = dateArgument(dates[1], error);
        if (!last)
            return Fail(error, 2);
        to = *last;
    }
    // Equal dates pass, as the single-date form needs.
    if (to < from)
        return Fail("the last day of --list comes before the first", 2);
    for (const DayNote& note : NotesBetween(notes.store, from, to))
        print(ListingLine(note));
    return 0;
}

int RunExportIcs(const CommandLine& line) {
    Notes notes(line);
    const QString file = line.value(Option::ExportIcs);
    std::size_t leftOut = 0;
    const std::string text = calendarFile().write(NotesAsEvents(notes.store), leftOut);
    // Written beside the target and renamed over it, so a calendar reading the file never sees half of it.
    QSaveFile out(file);
    // The steps stop at the first failure. The byte count is compared so that a short write is
    // never committed, and until commit() succeeds the target keeps its old content.
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) || !out.commit())
        return Fail("cannot write '" + file.toStdString() + "': " + out.errorString().toStdString());
    // Told only once the file is in place; leaving notes out is not a failure, so the status stays
    // 0.
    if (leftOut > 0)
        std::fprintf(stderr, "dayscape: %zu note%s after the year 3000 left out: iCalendar tools take no later date\n",
                     leftOut, leftOut == 1 ? "" : "s");
    return 0;
}

int RunImportIcs(const CommandLine& line) {
    Notes notes(line);
    const QString file = line.value(Option::ImportIcs);
    const Date today = SystemClock().today();
    Date from{today.year, 1, 1};
    // In 2024 the default range is 2024-01-01 to 2025-12-31. The minimum keeps the end from
    // passing the last year a note can have.
    Date to{std::min(today.year + 1, LastNoteDay.year), 12, 31};
    std::string error;
    // Each pair holds a pointer to the date its option replaces, so one body serves both and an
    // option not given leaves its default.
    for (auto [option, day] : {std::pair{Option::From, &from}, std::pair{Option::To, &to}}) {
        if (!line.isSet(option))
            continue;
        const std::optional<Date> given = dateArgument(line.value(option), error);
        if (!given)
            return Fail(error, 2);
        *day = *given;
    }
    // Compared after both options are read, because one of them may still be a default: in 2024,
    // --from 2030-01-01 alone meets an end of 2025-12-31 and is refused.
    if (to < from)
        return Fail("--to comes before --from", 2);
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return Fail("cannot read '" + file.toStdString() + "': " + in.errorString().toStdString());
    // Kept in a variable because the string_view passed to read() points into these bytes.
    const QByteArray bytes = in.readAll();
    const std::optional<CalendarEvents> events =
        calendarFile().read(std::string_view(bytes.constData(), bytes.size()), from, to, error);
    if (!events)
        return Fail("cannot import '" + file.toStdString() + "': " + error, 2);
    ImportCount count = AddOccurrences(notes.store, events->occurrences);
    // Adds the events dropped while reading the file to those AddOccurrences() counted, so the
    // summary gives one total.
    count.eventsLeftOut += events->leftOut;
    print(ImportSummary(count));
    // The summary is printed even when saving failed; only the exit status tells the two apart.
    return count.saved ? 0 : 1;
}

int RunRemind(const CommandLine& line) {
    Notes notes(line);
    // Installed before the notifier is made, so that it covers all the D-Bus work of this run.
    keepQtDiagnosticsOffStandardError();
    const Date today = SystemClock().today();
    const std::optional<Reminder> reminder =
        MakeReminder(notes.store, today, GetLanguageCode(notes.profile, ProcessEnvironment));
    // With nothing to remind of, the run ends with 0 before any notifier is made, so a missing
    // notification service does not matter on such a day.
    if (!reminder)
        return 0;
    qt::DBusNotifier notifier(QString::fromLatin1(ApplicationId.data(), qsizetype(ApplicationId.size())));
    std::string error;
    switch (notifier.notify(reminder->summary, reminder->body, error)) {
    case Notifier::Result::Sent: return 0;
    case Notifier::Result::NoService: return Fail("no notification service on this desktop (" + error + ")");
    case Notifier::Result::Failed: return Fail("the notification service refused the reminder: " + error);
    }
    // Reached only if notify() returns something other than the results handled above; it counts
    // as a failure.
    return 1;
}

} // namespace dayscape
