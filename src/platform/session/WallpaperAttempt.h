// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One setting of the desktop wallpaper: the time it may take (one budget for every tool, fallback
// and backdrop together, so a stuck tool cannot hang the quit), the tools run within it, and why it
// failed, for the one line on standard error.

#include "platform/Environment.h"
#include "platform/session/DesktopTools.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

namespace dayscape {

// A variable of the session; empty when unset.
QString SessionVariable(const Environment& environment, const char* name);

class WallpaperAttempt {
public:
    WallpaperAttempt(const Environment& environment, std::chrono::milliseconds budget);

    QString variable(const char* name) const { return SessionVariable(m_environment, name); }
    const Environment& environment() const { return m_environment; }

    // The tool found on PATH; "" after noting it as the problem when there is none.
    QString requireTool(const QString& name);
    // Runs a tool within what is left of the budget; output, when given, receives its standard output.
    bool run(const QString& tool, const QStringList& arguments, QByteArray* output = nullptr);

    std::chrono::milliseconds timeLeft() const;
    // The budget is spent (a tool hung or the tools were slow): nothing more is tried.
    bool timeIsUp() const { return timeLeft() <= std::chrono::milliseconds::zero(); }
    void noteTimeIsUp(const QString& what);
    // A tool or the portal used up the budget: nothing more is tried, and the message says so.
    bool outOfTime() const { return m_outOfTime; }

    // Why the last route failed.
    const QString& problem() const { return m_problem; }
    void setProblem(const QString& problem) { m_problem = problem; }
    // Notes the problem unless running out of time was noted already, which tells more.
    void failed(const QString& problem) {
        if (!m_outOfTime)
            m_problem = problem;
    }

    // The desktop refused the copy for one style but took it for another: every copy stays.
    bool copyTakenInPart() const { return m_copyTakenInPart; }
    void setCopyTakenInPart(bool inPart) { m_copyTakenInPart = inPart; }

private:
    // Waits for a tool started earlier within what is left of the budget.
    bool finish(StartedTool& started, const QString& tool, QByteArray* output);

    const Environment& m_environment;
    std::chrono::milliseconds m_budget;
    std::chrono::steady_clock::time_point m_deadline;
    QString m_problem;
    bool m_outOfTime = false;
    bool m_copyTakenInPart = false;
};

} // namespace dayscape
