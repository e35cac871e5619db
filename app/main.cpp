// SPDX-License-Identifier: GPL-3.0-or-later
// Dayscape: the calendar window, one picture of it for a file or the desktop, or a command on the
// notes. main() chooses; each command is a function of its own (CommandLine.h lists them all).

#include "CommandLine.h"
#include "NoteCommandLine.h"
#include "SyncCommand.h"
#include "WindowCommands.h"
#include "core/Types.h"
#include "core/Version.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace dayscape;

namespace {

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

} // namespace

int main(int argc, char** argv) {
    if (const int refused = RefuseNonUtf8Arguments(argc, argv))
        return refused;
    const bool noDisplay = !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM");
    // Without a display the program can still make its pictures, and still answer --help.
    if (noDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The note commands need no window system at all, so they start no GUI.
    std::unique_ptr<QCoreApplication> app;
    if (WithoutWindowSystem(argc, argv))
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Dayscape"));
    QCoreApplication::setApplicationVersion(latin1(Version));
    QGuiApplication::setDesktopFileName(latin1(ApplicationId));

    CommandLine line;
    if (const std::optional<int> refused = line.parse(noDisplay))
        return *refused;
    switch (line.command()) {
    case Command::Help: std::fputs(qPrintable(line.helpText()), stdout); return 0;
    case Command::Version:
        std::printf("%.*s %.*s\n", int(ProductTitle.size()), ProductTitle.data(), int(Version.size()), Version.data());
        return 0;
    case Command::Window: return RunWindow(line);
    case Command::Render: return RunRender(line);
    case Command::Wallpaper: return RunWallpaper(line);
    case Command::Get: return RunGet(line);
    case Command::Set: return RunSet(line);
    case Command::List: return RunList(line);
    case Command::ExportIcs: return RunExportIcs(line);
    case Command::ImportIcs: return RunImportIcs(line);
    case Command::Remind: return RunRemind(line);
    case Command::Sync: return RunSync(line);
    }
    return 1;
}
