// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help viewer: the help files are HTML documents, shown in a window of their own.

#include "platform/HelpViewer.h"

#include <QPointer>

#include <string>

#include <QTextBrowser>

namespace dayscape::qt {

class QtHelpViewer final : public HelpViewer {
public:
    ~QtHelpViewer() override;
    void show(const std::string& helpFile) override;
    void quit(const std::string& helpFile) override;

    // The viewer window while it is open; for tests.
    QTextBrowser* window() const { return m_window; }

private:
    QPointer<QTextBrowser> m_window;
};

} // namespace dayscape::qt
