// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/QtHelpViewer.h"

#include "platform/widgets/DesignedPalette.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

namespace dayscape::qt {

QtHelpViewer::~QtHelpViewer() { delete m_window.data(); }

void QtHelpViewer::show(const std::string& helpFile) {
    if (!m_window) {
        m_window = new QTextBrowser;
        // The pages are written black and navy on white; a dark theme's grey would take their
        // contrast away.
        m_window->setPalette(readingPalette());
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setOpenExternalLinks(true);
        m_window->resize(560, 480);
        QObject::connect(m_window.data(), &QTextBrowser::sourceChanged, m_window.data(), [browser = m_window.data()] {
            const QString title = browser->documentTitle();
            browser->setWindowTitle(title.isEmpty() ? QFileInfo(browser->source().toLocalFile()).fileName() : title);
        });
    }
    const QString path = QString::fromStdString(helpFile);
    const QFileInfo info(path);
    // Only a regular file is read: a help file name must not block the program on a FIFO.
    if (info.isFile()) {
        // The .HLP files are HTML whatever their extension says.
        m_window->setSource(QUrl::fromLocalFile(info.absoluteFilePath()), QTextDocument::HtmlResource);
    } else {
        m_window->setPlainText(QStringLiteral("The help file %1 cannot be found.").arg(path));
        m_window->setWindowTitle(info.fileName());
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void QtHelpViewer::quit(const std::string&) {
    if (m_window)
        m_window->close();
}

} // namespace dayscape::qt
