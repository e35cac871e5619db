// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "core/Utf8.h"
#include "platform/linux/Directories.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <array>
#include <cstdio>
#include <cstring>

namespace dayscape {

namespace {

// Turns the program's arguments into one command to run, or into an exit status with one line on
// standard error when they cannot be taken. A compile-time table with a row per option feeds the
// parser, the checks on raw arguments and the choice of command. The raw checks read argv and need
// no application object, while parse() reads QCoreApplication::arguments() and so needs one. Once
// parse() has returned nothing, command() names what to run, and isSet() and value() answer for
// single options, using the enum's number as the index.
struct OptionRow {
    Option option;
    std::string_view shortName; // empty: none
    std::string_view name;
    std::string_view valueName; // empty: a switch
    std::string_view description;
    // The command the option asks for, if it asks for one.
    std::optional<Command> command;
    // A note command, or an option that only goes with one: the run needs no window system.
    bool notes = false;
};

// clang-format off
constexpr std::array Options{
    OptionRow{Option::ConfigDir, "", "config-dir", "DIR", "Folder of Orbe.INI and WIN.INI (~/.config/dayscape)."},
    OptionRow{Option::DataDir, "", "data-dir", "DIR", "Folder of Orbe.BMP (~/.local/share/dayscape)."},
    OptionRow{Option::Render, "", "render", "FILE", "Save the window's picture to FILE (.bmp or .png), exit.",
              Command::Render},
    OptionRow{Option::Wallpaper, "", "wallpaper", "", "Refresh the desktop wallpaper without a window, exit.",
              Command::Wallpaper},
    OptionRow{Option::Get, "", "get", "DATE", "Print the note of DATE (YYYY-MM-DD), exit.", Command::Get, true},
    OptionRow{Option::Set, "", "set", "DATE", "Write TEXT as the note of DATE, exit.", Command::Set, true},
    OptionRow{Option::Colour, "", "colour", "N", "The colour 0 to 4 of the note --set writes.", std::nullopt, true},
    OptionRow{Option::List, "", "list", "", "List the notes of FROM to TO (this month), exit.", Command::List, true},
    OptionRow{Option::ExportIcs, "", "export-ics", "FILE", "Write every note as an iCalendar FILE, exit.",
              Command::ExportIcs, true},
    OptionRow{Option::ImportIcs, "", "import-ics", "FILE", "Add the events of iCalendar FILE to the notes, exit.",
              Command::ImportIcs, true},
    OptionRow{Option::From, "", "from", "DATE", "First day --import-ics takes (1 January).", std::nullopt, true},
    OptionRow{Option::To, "", "to", "DATE", "Last day --import-ics takes (end of next year).", std::nullopt, true},
    OptionRow{Option::Remind, "", "remind", "", "Notify today's and tomorrow's notes, exit.", Command::Remind, true},
    OptionRow{Option::Sync, "", "sync", "", "Sync the notes with a CalDAV calendar (URL), exit.",
              Command::Sync, true},
    OptionRow{Option::Help, "h", "help", "", "Show this help and exit.", Command::Help},
    OptionRow{Option::Version, "", "version", "", "Show the version and exit.", Command::Version},
};
// clang-format on

constexpr bool rowsFollowTheEnum() {
    // The enum's number is used as an index into the table and into m_options: Render is 2, so its
    // row must be the third. A row out of place fails the build instead of answering for another
    // option.
    for (std::size_t i = 0; i < Options.size(); ++i) {
        if (static_cast<std::size_t>(Options[i].option) != i)
            return false;
    }
    return true;
}
static_assert(rowsFollowTheEnum(), "one row per Option, in the enum's order");

// The index is not checked at run time; the static_assert above is what makes it the right row.
const OptionRow& rowOf(Option option) { return Options[static_cast<std::size_t>(option)]; }

// The length is passed along because a string_view need not end in a null byte.
QString text(std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

QCommandLineOption makeOption(const OptionRow& row) {
    QStringList names;
    if (!row.shortName.empty())
        names << text(row.shortName);
    names << text(row.name);
    // An empty value name makes Qt treat the option as a switch, so the table's valueName decides
    // whether the next argument is consumed.
    return QCommandLineOption(names, text(row.description), text(row.valueName));
}

bool takesValue(std::string_view argument) {
    for (const OptionRow& row : Options) {
        // The size is compared first, which also keeps substr(2) from throwing on an argument
        // shorter than two characters. "--set" has 5 characters, 3 + 2, and matches; "--set=DATE"
        // does not, as its value is already attached and the next argument is not one.
        if (!row.valueName.empty() && argument.size() == row.name.size() + 2 && argument.substr(2) == row.name)
            return true;
    }
    return false;
}

// The note's text of --set: an argument that is neither an option nor an option's value, or any
// argument after "--".
bool isNoteText(int argc, char** argv, int index) {
    // Both flags are gathered over the whole line, so --set may also stand after the argument
    // asked about.
    bool set = false;
    bool afterDashes = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        set = set || argument == "--set" || argument.rfind("--set=", 0) == 0;
        // Only the argument at index is judged by its own first character; the others matter just
        // for --set and "--".
        if (i == index)
            afterDashes = afterDashes || argument.rfind('-', 0) != 0;
        if (argument == "--")
            afterDashes = true;
    }
    // In --set DATE TEXT, DATE at index 2 follows an option that takes a value, so it is not the
    // text; TEXT at index 3 follows DATE, so it is. At index 1 the argument before is the
    // program's name, which is not looked at.
    const bool optionValue = index > 1 && takesValue(argv[index - 1]);
    return set && afterDashes && !optionValue;
}

// The option an argument belongs to, for a message: its own name, or the option before its value.
std::string optionOf(char** argv, int index) {
    const std::string_view argument = argv[index];
    // "--data-dir=X" gives "--data-dir". Without an equals sign find() returns npos, and substr()
    // then keeps the whole argument.
    if (argument.rfind("--", 0) == 0)
        return std::string(argument.substr(0, argument.find('=')));
    if (index > 1 && std::string_view(argv[index - 1]).rfind("--", 0) == 0)
        return argv[index - 1];
    return "an argument";
}

// Qt reads "-text" as the short options t, e, x and t: after --set, such an argument is a note's
// text that needed "--" before it.
std::optional<std::string> dashedNoteText(const QStringList& arguments) {
    bool set = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // After "--" Qt takes everything as positional, so a dash there cannot be what made the
        // parse fail.
        if (argument == QLatin1String("--"))
            return std::nullopt;
        set = set || argument == QLatin1String("--set") || argument.startsWith(QLatin1String("--set="));
        // The value of an option may begin with a dash without being the note's text, as -5 in
        // --colour -5.
        const bool value = i > 1 && takesValue(arguments[i - 1].toStdString());
        // In --set DATE -call this returns "-call". A lone "-" is passed over, and so is an
        // argument starting with "--", which is left to Qt's own message about an unknown option.
        if (set && !value && argument.size() > 1 && argument.startsWith(u'-') && !argument.startsWith(u"--"))
            return argument.toStdString();
    }
    return std::nullopt;
}

} // namespace

// Handing the code back lets a caller report and leave in a single return statement.
int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "dayscape: %s\n", message.c_str());
    return code;
}

int RefuseNonUtf8Arguments(int argc, char** argv) {
    // Starts at 1 to skip the program's name, and stops at the first bad argument, so one line is
    // printed at most.
    for (int i = 1; i < argc; ++i) {
        if (utf8::isValid(argv[i]))
            continue;
        // Asked before optionOf(), which for the text in --set DATE -- TEXT would name "--" as the
        // option.
        if (isNoteText(argc, argv, i))
            return Fail("the note's text '" + PrintableName(argv[i]) +
                            "' is not valid UTF-8; Dayscape takes notes in UTF-8 only",
                        2);
        return Fail(optionOf(argv, i) + ": '" + PrintableName(argv[i]) +
                        "' is not valid UTF-8; Dayscape takes file and folder names in UTF-8 only",
                    2);
    }
    return 0;
}

bool WithoutWindowSystem(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Whatever follows "--" is text, even if it reads like --get.
        if (argument == "--")
            return false;
        for (const OptionRow& row : Options) {
            if (!row.notes || argument.rfind("--", 0) != 0)
                continue;
            const std::string_view rest = argument.substr(2);
            // The name must end the argument or be followed by an equals sign: "--set" and
            // "--set=DATE" match, "--settle" does not, though it begins with the same letters.
            if (rest.rfind(row.name, 0) == 0 && (rest.size() == row.name.size() || rest[row.name.size()] == '='))
                return true;
        }
    }
    return false;
}

CommandLine::CommandLine() {
    m_parser.setApplicationDescription(QStringLiteral("Dayscape, a desktop calendar."));
    // Filled in table order, so that an Option finds its parser option at the same index as its
    // row.
    for (const OptionRow& row : Options)
        m_options.push_back(makeOption(row));
    for (const QCommandLineOption& option : m_options)
        m_parser.addOption(option);
    // Qt uses these descriptions for the help text only. How many arguments a command accepts is
    // checked in parse(), refuseNoteArguments() and the functions that run the commands.
    m_parser.addPositionalArgument(QStringLiteral("TEXT"),
                                   QStringLiteral("The note (\"\" empties the day; -- goes before a -text)."),
                                   QStringLiteral("[TEXT]"));
    m_parser.addPositionalArgument(QStringLiteral("FROM TO"), QStringLiteral("The first and last day to list."),
                                   QStringLiteral("[FROM [TO]]"));
    m_parser.addPositionalArgument(QStringLiteral("URL"),
                                   QStringLiteral("The calendar: http(s)://[user@]host/path/, or off."),
                                   QStringLiteral("[URL | off]"));
}

bool CommandLine::isSet(Option option) const { return m_parser.isSet(m_options[static_cast<std::size_t>(option)]); }

// Qt gives the last value when an option is repeated, and an empty string when it is absent.
QString CommandLine::value(Option option) const { return m_parser.value(m_options[static_cast<std::size_t>(option)]); }

std::optional<std::string> CommandLine::folder(Option option) const {
    // Keeps an option that was not given apart from one given with an empty value, which value()
    // alone cannot tell.
    if (!isSet(option))
        return std::nullopt;
    return value(option).toStdString();
}

std::optional<int> CommandLine::parse(bool noDisplay) {
    // QCommandLineParser::parse() reports failure by its result, where process() would print and
    // exit by itself; the message and the status 2 are thus chosen here.
    if (!m_parser.parse(QCoreApplication::arguments())) {
        if (const std::optional<std::string> text = dashedNoteText(QCoreApplication::arguments()))
            return Fail("the note's text '" + *text + "' begins with a dash: put -- before it, as in --set DATE -- '" +
                            *text + "'",
                        2);
        return Fail((m_parser.errorText() + QStringLiteral(" (see --help)")).toStdString(), 2);
    }
    // The options that only go with a note command count too, so that alone they are refused, not ignored.
    bool notes = false;
    for (const OptionRow& row : Options)
        notes = notes || (row.notes && isSet(row.option));
    // Covers lines with no note option at all; refuseNoteArguments() decides which note commands
    // accept such arguments.
    if (!positionalArguments().isEmpty() && !notes)
        return Fail("unexpected argument '" + positionalArguments().first().toStdString() + "' (see --help)", 2);
    // Answered before the checks below, so --help works without a display and beside options that
    // do not go together.
    for (const Option asked : {Option::Help, Option::Version}) {
        if (isSet(asked)) {
            m_command = *rowOf(asked).command;
            return std::nullopt;
        }
    }
    if (isSet(Option::Render)) {
        const QString file = value(Option::Render);
        // Only the part after the last dot counts, in either case: "month.PNG" passes,
        // "month.png.txt" does not. Checking here refuses the name before a window is built for
        // it.
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (suffix != QLatin1String("bmp") && suffix != QLatin1String("png"))
            return Fail("cannot save '" + file.toStdString() + "': the file name must end in .bmp or .png", 2);
    }
    // Status 1, not 2: the arguments are well formed, and it is the environment that lacks
    // something.
    if (noDisplay && !isSet(Option::Render) && !isSet(Option::Wallpaper) && !notes)
        return Fail("no display to show the window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                    "use --render FILE or --wallpaper to work without one");
    if (notes) {
        if (const std::optional<int> refused = refuseNoteArguments())
            return refused;
    }
    // The first command given wins; the note commands come first (they start no window), then
    // --render before --wallpaper.
    for (const Option asked : {Option::Get, Option::Set, Option::List, Option::ExportIcs, Option::ImportIcs,
                               Option::Remind, Option::Sync, Option::Render, Option::Wallpaper}) {
        if (isSet(asked)) {
            // Each option in this list has a command in its row, which the dereference relies on;
            // adding one without a command, such as Colour, would break it.
            m_command = *rowOf(asked).command;
            return std::nullopt;
        }
    }
    m_command = Command::Window;
    return std::nullopt;
}

std::optional<int> CommandLine::refuseNoteArguments() const {
    int given = 0;
    // Counts only rows that carry a command: --set with --colour gives 1 and passes, --get with
    // --list gives 2 and is refused.
    for (const OptionRow& row : Options)
        given += row.notes && row.command && isSet(row.option) ? 1 : 0;
    if (given > 1)
        return Fail("give one of --get, --set, --list, --export-ics, --import-ics, --remind and --sync at a time", 2);
    if (!positionalArguments().isEmpty() && !isSet(Option::Set) && !isSet(Option::List) && !isSet(Option::Sync))
        return Fail("unexpected argument '" + positionalArguments().first().toStdString() + "' (see --help)", 2);
    if (isSet(Option::Colour) && !isSet(Option::Set))
        return Fail("--colour goes with --set", 2);
    if ((isSet(Option::From) || isSet(Option::To)) && !isSet(Option::ImportIcs))
        return Fail("--from and --to go with --import-ics", 2);
    return std::nullopt;
}

} // namespace dayscape
