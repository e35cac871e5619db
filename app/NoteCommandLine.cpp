// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoteCommandLine.h"

#include "appointments/CalendarExchange.h"
#include "appointments/NoteCommands.h"
#include "appointments/Reminder.h"
#include "core/Language.h"
#include "core/MainState.h"
#include "core/Types.h"
#include "core/Version.h"
#include "platform/ical/IcalCalendarFile.h"
#include "platform/linux/IniProfile.h"
#include "platform/linux/ProcessEnvironment.h"
#include "platform/linux/SystemClock.h"
#include "platform/qt/DBusNotifier.h"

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

int fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "dayscape: %s\n", message.c_str());
    return code;
}

void print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

// The date given, or why it is not one.
std::optional<Date> dateArgument(const QString& text, std::string& error) {
    const std::optional<Date> day = ParseIsoDate(text.toStdString());
    if (!day)
        error = "'" + text.toStdString() + "' is not a day from 1900-01-01 to 9999-12-31 written YYYY-MM-DD";
    return day;
}

// The profile and the store the window uses, on the same settings file.
struct Notes {
    explicit Notes(const std::string& configDir) : profile(configDir) {
        state.SettingsDir = profile.windowsDirectory();
    }
    IniProfileService profile;
    MainState state;
    AppointmentStore store{profile, state};
};

int getNote(Notes& notes, const QString& dateText) {
    std::string error;
    const std::optional<Date> day = dateArgument(dateText, error);
    if (!day)
        return fail(error, 2);
    if (const std::optional<DayNote> note = NoteOf(notes.store, *day))
        print(PrintedNote(note->note));
    return 0;
}

int setNote(Notes& notes, const QCommandLineParser& parser, const NoteOptions& options) {
    std::string error;
    const std::optional<Date> day = dateArgument(parser.value(options.set), error);
    if (!day)
        return fail(error, 2);
    const QStringList text = parser.positionalArguments();
    if (text.size() != 1)
        return fail("--set needs the note's text as one argument (\"\" empties the day)", 2);
    int colour = 0;
    if (parser.isSet(options.colour)) {
        bool number = false;
        colour = parser.value(options.colour).toInt(&number);
        if (!number)
            return fail("the colour must be 0 to 4", 2);
    }
    const SetOutcome outcome = SetNote(notes.store, *day, colour, text.first().toStdString());
    if (!outcome.refusal.empty())
        return fail(outcome.refusal, 2);
    return outcome.saved ? 0 : 1;
}

int listNotes(Notes& notes, const QCommandLineParser& parser) {
    const QStringList dates = parser.positionalArguments();
    if (dates.size() > 2)
        return fail("--list takes at most two dates, FROM and TO", 2);
    const Date today = SystemClock().today();
    Date from{today.year, today.month, 1};
    Date to{today.year, today.month, 31};
    std::string error;
    if (!dates.isEmpty()) {
        const std::optional<Date> first = dateArgument(dates[0], error);
        if (!first)
            return fail(error, 2);
        from = *first;
        to = *first;
    }
    if (dates.size() == 2) {
        const std::optional<Date> last = dateArgument(dates[1], error);
        if (!last)
            return fail(error, 2);
        to = *last;
    }
    if (to < from)
        return fail("the last day of --list comes before the first", 2);
    for (const DayNote& note : NotesBetween(notes.store, from, to))
        print(ListingLine(note));
    return 0;
}

int exportCalendar(Notes& notes, const QString& file) {
    std::size_t leftOut = 0;
    const std::string text = calendarFile().write(NotesAsEvents(notes.store), leftOut);
    // Written beside the target and renamed over it, so a calendar reading the file never sees half of it.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) || !out.commit())
        return fail("cannot write '" + file.toStdString() + "': " + out.errorString().toStdString());
    if (leftOut > 0)
        std::fprintf(stderr, "dayscape: %zu note%s after the year 3000 left out: iCalendar tools take no later date\n",
                     leftOut, leftOut == 1 ? "" : "s");
    return 0;
}

int importCalendar(Notes& notes, const QCommandLineParser& parser, const NoteOptions& options) {
    const QString file = parser.value(options.importIcs);
    const Date today = SystemClock().today();
    Date from{today.year, 1, 1};
    Date to{std::min(today.year + 1, LastNoteDay.year), 12, 31};
    std::string error;
    for (auto [option, day] : {std::pair{&options.from, &from}, std::pair{&options.to, &to}}) {
        if (!parser.isSet(*option))
            continue;
        const std::optional<Date> given = dateArgument(parser.value(*option), error);
        if (!given)
            return fail(error, 2);
        *day = *given;
    }
    if (to < from)
        return fail("--to comes before --from", 2);
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return fail("cannot read '" + file.toStdString() + "': " + in.errorString().toStdString());
    const QByteArray bytes = in.readAll();
    const std::optional<CalendarEvents> events =
        calendarFile().read(std::string_view(bytes.constData(), bytes.size()), from, to, error);
    if (!events)
        return fail("cannot import '" + file.toStdString() + "': " + error, 2);
    ImportCount count = AddOccurrences(notes.store, events->occurrences);
    count.eventsLeftOut += events->leftOut;
    print(ImportSummary(count));
    return count.saved ? 0 : 1;
}

// Qt's D-Bus thread can still be reading when the program's static objects go at exit, and then
// prints warnings about types that no longer exist. They say nothing to the user, whom the reminder
// promises one line at most, so only Qt's critical and fatal messages are let through.
void keepQtDiagnosticsOffStandardError() {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
}

int remind(Notes& notes) {
    keepQtDiagnosticsOffStandardError();
    const Date today = SystemClock().today();
    const std::optional<Reminder> reminder =
        MakeReminder(notes.store, today, GetLanguageCode(notes.profile, ProcessEnvironment));
    if (!reminder)
        return 0;
    qt::DBusNotifier notifier(QString::fromLatin1(ApplicationId.data(), qsizetype(ApplicationId.size())));
    std::string error;
    switch (notifier.notify(reminder->summary, reminder->body, error)) {
    case Notifier::Result::Sent: return 0;
    case Notifier::Result::NoService: return fail("no notification service on this desktop (" + error + ")");
    case Notifier::Result::Failed: return fail("the notification service refused the reminder: " + error);
    }
    return 1;
}

} // namespace

void NoteOptions::addTo(QCommandLineParser& parser) const {
    parser.addOptions({get, set, colour, list, exportIcs, importIcs, from, to, remind});
    parser.addPositionalArgument(QStringLiteral("TEXT"), QStringLiteral("The note to write (\"\" empties the day)."),
                                 QStringLiteral("[TEXT]"));
    parser.addPositionalArgument(QStringLiteral("FROM TO"), QStringLiteral("The first and last day to list."),
                                 QStringLiteral("[FROM [TO]]"));
}

bool NoteOptions::anyCommand(const QCommandLineParser& parser) const {
    // The options that only go with a command count too, so that alone they are refused, not ignored.
    for (const QCommandLineOption* option : {&get, &set, &list, &exportIcs, &importIcs, &remind, &colour, &from, &to}) {
        if (parser.isSet(*option))
            return true;
    }
    return false;
}

bool NoteOptions::anyCommand(int argc, char** argv) {
    static constexpr const char* Commands[] = {"--get",    "--set",    "--list", "--export-ics", "--import-ics",
                                               "--remind", "--colour", "--from", "--to"};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        for (const char* command : Commands) {
            const std::size_t length = std::strlen(command);
            if (std::strncmp(argv[i], command, length) == 0 && (argv[i][length] == '\0' || argv[i][length] == '='))
                return true;
        }
    }
    return false;
}

int RunNoteCommand(const QCommandLineParser& parser, const NoteOptions& options, const std::string& configDir) {
    int given = 0;
    for (const QCommandLineOption* option :
         {&options.get, &options.set, &options.list, &options.exportIcs, &options.importIcs, &options.remind})
        given += parser.isSet(*option) ? 1 : 0;
    if (given > 1)
        return fail("give one of --get, --set, --list, --export-ics, --import-ics and --remind at a time", 2);
    if (!parser.positionalArguments().isEmpty() && !parser.isSet(options.set) && !parser.isSet(options.list))
        return fail("unexpected argument '" + parser.positionalArguments().first().toStdString() + "' (see --help)", 2);
    if (parser.isSet(options.colour) && !parser.isSet(options.set))
        return fail("--colour goes with --set", 2);
    if ((parser.isSet(options.from) || parser.isSet(options.to)) && !parser.isSet(options.importIcs))
        return fail("--from and --to go with --import-ics", 2);

    Notes notes(configDir);
    if (parser.isSet(options.get))
        return getNote(notes, parser.value(options.get));
    if (parser.isSet(options.set))
        return setNote(notes, parser, options);
    if (parser.isSet(options.list))
        return listNotes(notes, parser);
    if (parser.isSet(options.exportIcs))
        return exportCalendar(notes, parser.value(options.exportIcs));
    if (parser.isSet(options.importIcs))
        return importCalendar(notes, parser, options);
    return remind(notes);
}

} // namespace dayscape
