// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands that work on the notes without a window: --get, --set, --list, --export-ics,
// --import-ics and --remind. Each needs no display, prints one clear line on standard error and
// exits non-zero for input it cannot take.

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <string>

namespace dayscape {

struct NoteOptions {
    QCommandLineOption get{QStringLiteral("get"), QStringLiteral("Print the note of DATE (YYYY-MM-DD), exit."),
                           QStringLiteral("DATE")};
    QCommandLineOption set{QStringLiteral("set"), QStringLiteral("Write TEXT as the note of DATE, exit."),
                           QStringLiteral("DATE")};
    QCommandLineOption colour{QStringLiteral("colour"), QStringLiteral("The colour 0 to 4 of the note --set writes."),
                              QStringLiteral("N")};
    QCommandLineOption list{QStringLiteral("list"), QStringLiteral("List the notes of FROM to TO (this month), exit.")};
    QCommandLineOption exportIcs{QStringLiteral("export-ics"),
                                 QStringLiteral("Write every note as an iCalendar FILE, exit."),
                                 QStringLiteral("FILE")};
    QCommandLineOption importIcs{QStringLiteral("import-ics"),
                                 QStringLiteral("Add the events of iCalendar FILE to the notes, exit."),
                                 QStringLiteral("FILE")};
    QCommandLineOption from{QStringLiteral("from"), QStringLiteral("First day --import-ics takes (1 January)."),
                            QStringLiteral("DATE")};
    QCommandLineOption to{QStringLiteral("to"), QStringLiteral("Last day --import-ics takes (end of next year)."),
                          QStringLiteral("DATE")};
    QCommandLineOption remind{QStringLiteral("remind"), QStringLiteral("Notify today's and tomorrow's notes, exit.")};

    void addTo(QCommandLineParser& parser) const;
    // Whether one of the commands was given; they need no window.
    bool anyCommand(const QCommandLineParser& parser) const;
    // Whether the raw arguments ask for one of the commands, before any application object exists.
    static bool anyCommand(int argc, char** argv);
};

// Runs the one command given, on the settings file of configDir; the exit status.
int RunNoteCommand(const QCommandLineParser& parser, const NoteOptions& options, const std::string& configDir);

} // namespace dayscape
