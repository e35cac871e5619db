// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line: one table of every option, and the one command it asks for. A new command is a
// row of the table, a value of Command and one case in main().

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dayscape {

// The options, in the order --help lists them.
enum class Option {
    ConfigDir,
    DataDir,
    Render,
    Wallpaper,
    Get,
    Set,
    Colour,
    List,
    ExportIcs,
    ImportIcs,
    From,
    To,
    Remind,
    Sync,
    Help,
    Version,
};

// What the run does. The note commands work on the notes alone and start no window system.
enum class Command {
    Window,
    Render,
    Wallpaper,
    Get,
    Set,
    List,
    ExportIcs,
    ImportIcs,
    Remind,
    Sync,
    Help,
    Version,
};

// Whether the raw arguments ask for a command that needs no window system, before any application
// object exists (which must know whether to start one).
bool WithoutWindowSystem(int argc, char** argv);

// Prints "dayscape: message" on standard error; the exit status given.
int Fail(const std::string& message, int code = 1);

// Qt reads the command line as UTF-8 and turns any other byte into U+FFFD: a folder named in another
// encoding would silently become a new folder of another name. Such an argument is refused instead,
// with status 2; 0 when every argument is UTF-8.
int RefuseNonUtf8Arguments(int argc, char** argv);

class CommandLine {
public:
    CommandLine();

    // Reads the application's arguments and chooses the command; the exit status when they cannot be
    // taken (with the reason told), nothing when the command can run.
    std::optional<int> parse(bool noDisplay);

    Command command() const { return m_command; }
    bool isSet(Option option) const;
    QString value(Option option) const;
    // The value of a folder option, nothing when it is not given.
    std::optional<std::string> folder(Option option) const;
    QStringList positionalArguments() const { return m_parser.positionalArguments(); }
    QString helpText() const { return m_parser.helpText(); }

private:
    std::optional<int> refuseNoteArguments() const;

    QCommandLineParser m_parser;
    std::vector<QCommandLineOption> m_options;
    Command m_command = Command::Window;
};

} // namespace dayscape
