// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting the desktop's own tools safely: always a program and an argument vector (never a shell),
// found on PATH by this program itself, with a bounded wait so a stuck tool cannot hang the quit.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

class QProcess;

namespace dayscape {

struct ToolResult {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    QByteArray output; // standard output, when asked for
    bool ok() const { return started && !timedOut && exitCode == 0; }
};

// The absolute name of an executable file called name in a folder of PATH, "" when there is none.
// A name holding a "/" is taken as it is when it names an executable file.
QString FindTool(const QString& name);

// Runs program with arguments and waits at most timeout, its start included; a tool still running
// then is killed. The tool's standard error goes to ours; its standard output is kept when
// captureOutput is set.
ToolResult RunTool(const QString& program, const QStringList& arguments, std::chrono::milliseconds timeout,
                   bool captureOutput = false);

// A tool started at once and waited for later, so that tools whose order does not matter run side
// by side. The tool's standard error goes to ours; its standard output is kept when captureOutput
// is set. One that is still running when this ends is killed.
class StartedTool {
public:
    StartedTool(const QString& program, const QStringList& arguments, bool captureOutput = false);
    StartedTool(StartedTool&&) noexcept;
    StartedTool& operator=(StartedTool&&) noexcept;
    ~StartedTool();

    // Waits at most timeout for the tool, its start included; a tool still running then is killed.
    // The result once known stays the answer.
    ToolResult wait(std::chrono::milliseconds timeout);

private:
    std::unique_ptr<QProcess> m_process;
    bool m_captureOutput = false;
    bool m_waited = false;
    ToolResult m_result;
};

// Starts a tool that keeps running (a wallpaper daemon) in its own session; returns its process id,
// 0 when it could not be started.
qint64 StartDetachedTool(const QString& program, const QStringList& arguments);

// Splits a command line into words without a shell: blanks and tabs separate words; single quotes
// keep everything up to the next single quote; double quotes keep everything up to the next double
// quote, where \" and \\ stand for " and \; outside quotes \ keeps the next character. No variable,
// "~" or wildcard expansion. An unclosed quote runs to the end of the text.
QStringList SplitCommandWords(const QString& commandLine);

// Whether text holds only ASCII letters, digits and the characters of punctuation: a name that a
// tool's own parser or a shell reads as nothing but itself.
bool OnlyCharactersOf(const QString& text, const QString& punctuation);

// A JavaScript string literal in double quotes, pure ASCII: quotes, backslashes, control and
// non-ASCII characters escaped, so any text stays data inside a script.
QString JsStringLiteral(const QString& text);

} // namespace dayscape
