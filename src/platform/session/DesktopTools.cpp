// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session/DesktopTools.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

namespace dayscape {

namespace {

// Folders usually carry the execute bit too, so the check for a file is needed besides it.
bool isExecutableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString unicodeEscape(char16_t unit) { return QStringLiteral("\\u%1").arg(unsigned(unit), 4, 16, QLatin1Char('0')); }

// text between quote characters: the quote and backslash escaped with a backslash, control
// characters and DEL as \uXXXX, and with asciiOnly every non-ASCII unit too.
QString quotedLiteral(const QString& text, char16_t quote, bool asciiOnly) {
    QString out{QChar(quote)};
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == quote || unit == u'\\')
            out += QLatin1Char('\\') + c;
        else if (unit < 0x20 || unit == 0x7f || (asciiOnly && unit > 0x7f))
            out += unicodeEscape(unit);
        else
            out += c;
    }
    return out + QChar(quote);
}

} // namespace

QString FindTool(const QString& name) {
    if (name.isEmpty())
        return {};
    if (name.contains(QLatin1Char('/')))
        return isExecutableFile(name) ? QFileInfo(name).absoluteFilePath() : QString();
    const QStringList folders = qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // The first match in PATH order wins, as in a shell.
    for (const QString& folder : folders) {
        // Relative PATH entries would make the result depend on the working folder.
        if (!folder.startsWith(QLatin1Char('/')))
            continue;
        const QString candidate = folder + QLatin1Char('/') + name;
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

// Starts the tool without waiting for it; a failed start shows only in wait(). Standard input is
// the null device, so a tool that reads it meets the end of input instead of waiting for a user.
StartedTool::StartedTool(const QString& program, const QStringList& arguments, bool captureOutput)
    : m_process(std::make_unique<QProcess>()), m_captureOutput(captureOutput) {
    m_process->setProgram(program);
    m_process->setArguments(arguments);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setStandardInputFile(QProcess::nullDevice());
    if (!captureOutput)
        m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->start();
}

// Defaulted here, where QProcess is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
StartedTool::StartedTool(StartedTool&&) noexcept = default;
StartedTool& StartedTool::operator=(StartedTool&&) noexcept = default;

StartedTool::~StartedTool() {
    // A moved-from object holds no process, hence the null check. The short wait after the kill
    // lets the ended process be collected.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

ToolResult StartedTool::wait(std::chrono::milliseconds timeout) {
    if (m_waited)
        return m_result;
    // Set before any waiting, so a failed start or a timeout is also final: a second call returns
    // the same result at once, whatever its timeout.
    m_waited = true;
    QProcess& process = *m_process;
    const QDeadlineTimer deadline(std::max<qint64>(timeout.count(), 1)); // a negative one waits for ever
    if (!process.waitForStarted(int(std::max<qint64>(deadline.remainingTime(), 1))))
        return m_result;
    m_result.started = true;
    // The run gets what the start left over: with a timeout of 500 ms and a start of 20 ms, about
    // 480 ms remain.
    if (!process.waitForFinished(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
        m_result.timedOut = true;
        process.kill();
        process.waitForFinished(1000);
        // Output gathered before the kill is not handed over, and the exit code stays -1.
        return m_result;
    }
    if (m_captureOutput)
        m_result.output = process.readAllStandardOutput();
    // A tool ended by a signal has no exit code of its own; -1 keeps ok() false for it.
    m_result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return m_result;
}

ToolResult RunTool(const QString& program, const QStringList& arguments, std::chrono::milliseconds timeout,
                   bool captureOutput) {
    // The timeout covers the start and the run together.
    return StartedTool(program, arguments, captureOutput).wait(timeout);
}

qint64 StartDetachedTool(const QString& program, const QStringList& arguments) {
    qint64 pid = 0;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    // A detached start leaves this QProcess with nothing running, so its destruction does not
    // touch the tool.
    if (!process.startDetached(&pid))
        return 0;
    return pid;
}

QStringList SplitCommandWords(const QString& commandLine) {
    QStringList words;
    QString word;
    // Kept apart from the text of the word, so that a pair of quotes with nothing between them
    // still yields an empty word, while a run of blanks yields none.
    bool inWord = false;
    for (qsizetype i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
            continue;
        }
        // Quotes do not end a word, they only change how characters are taken: a"b c"d becomes the
        // single word ab cd.
        inWord = true;
        if (c == QLatin1Char('\'')) {
            // Stops on the closing quote, which the outer loop's increment then steps over.
            for (++i; i < commandLine.size() && commandLine[i] != QLatin1Char('\''); ++i)
                word += commandLine[i];
        } else if (c == QLatin1Char('"')) {
            for (++i; i < commandLine.size() && commandLine[i] != QLatin1Char('"'); ++i) {
                // Before any other character the backslash is ordinary text and is kept: "a\n"
                // gives a, backslash, n.
                const bool escape = commandLine[i] == QLatin1Char('\\') && i + 1 < commandLine.size() &&
                                    (commandLine[i + 1] == QLatin1Char('"') || commandLine[i + 1] == QLatin1Char('\\'));
                if (escape)
                    ++i;
                word += commandLine[i];
            }
        } else if (c == QLatin1Char('\\') && i + 1 < commandLine.size()) {
            word += commandLine[++i];
        } else {
            // A backslash that ends the whole text also lands here and is kept as it is.
            word += c;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

// An empty text passes, so a caller that needs a name must check for that itself. Accented and
// other non-ASCII letters fail unless punctuation lists them.
bool OnlyCharactersOf(const QString& text, const QString& punctuation) {
    for (const QChar c : text) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || punctuation.contains(c);
        if (!plain)
            return false;
    }
    return true;
}

QString JsStringLiteral(const QString& text) {
    // Also U+2028 and U+2029, which end a line in JavaScript, come out escaped.
    return quotedLiteral(text, u'"', true);
}

} // namespace dayscape
