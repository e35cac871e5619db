// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session/WallpaperAttempt.h"

#include <QFileInfo>

#include <optional>
#include <string>

namespace dayscape {

// Runs the tools of one wallpaper setting against a single deadline, fixed when the attempt is
// constructed. run() refuses to start a tool once the time is up and otherwise leaves the waiting
// to finish(), which grants only what remains. The first timeout noted sets m_outOfTime, and from
// then on timeLeft() is zero and run() starts nothing more.
QString SessionVariable(const Environment& environment, const char* name) {
    const std::optional<std::string> value = environment(name);
    return value ? QString::fromStdString(*value) : QString();
}

WallpaperAttempt::WallpaperAttempt(const Environment& environment, std::chrono::milliseconds budget)
    : m_environment(environment), m_budget(budget), m_deadline(std::chrono::steady_clock::now() + budget) {}

QString WallpaperAttempt::requireTool(const QString& name) {
    const QString tool = FindTool(name);
    if (tool.isEmpty())
        m_problem = name + QStringLiteral(" was not found");
    return tool;
}

std::chrono::milliseconds WallpaperAttempt::timeLeft() const {
    if (m_outOfTime)
        return std::chrono::milliseconds::zero();
    // Negative once the deadline has passed, and zero with less than 1 ms left, since the cast
    // drops fractions.
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - std::chrono::steady_clock::now());
}

void WallpaperAttempt::noteTimeIsUp(const QString& what) {
    // The first note wins, so the message keeps naming what was noted when time ran out.
    if (m_outOfTime)
        return;
    m_outOfTime = true;
    m_problem = what + QStringLiteral(" did not finish within the %1 ms the desktop setting may take")
                           .arg(qlonglong(m_budget.count()));
}

bool WallpaperAttempt::run(const QString& tool, const QStringList& arguments, QByteArray* output) {
    // One budget for everything: slow tools, fallbacks and backdrops add up, and the quit waits.
    if (timeIsUp()) {
        noteTimeIsUp(QFileInfo(tool).fileName());
        return false;
    }
    StartedTool started(tool, arguments, output != nullptr);
    return finish(started, tool, output);
}

bool WallpaperAttempt::finish(StartedTool& started, const QString& tool, QByteArray* output) {
    const ToolResult result = started.wait(timeLeft());
    if (result.timedOut)
        noteTimeIsUp(QFileInfo(tool).fileName());
    // Filled after a failure too, so the return value alone tells of success.
    if (output)
        *output = result.output;
    return result.ok();
}

} // namespace dayscape
