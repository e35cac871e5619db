// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sync's dialog, and the two ways to it that leave the window's design as it is: the key F5 and
// an entry of the window's context menu (a right click where no control has a menu of its own).

#include "platform/SyncDialog.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace dayscape::qt {

class QtSyncDialog final : public SyncDialog {
public:
    // opened: what the key and the entry do (the window hears its SyncSettings event).
    QtSyncDialog(QWidget& window, std::function<void()> opened);

    // The entry's text, once the run's language is known.
    void setEntryText(const std::string& text);

    SyncDialogAnswer ask(const SyncDialogTexts& texts, const std::string& url, const std::string& status) override;
    void showStatus(const std::string& status) override;

    // The dialog being shown, null when none: tests drive it through this.
    QDialog* current() const { return m_dialog; }
    // Called once the dialog is shown and before it waits for the user; for tests.
    void setOnShown(std::function<void(QDialog&)> onShown) { m_onShown = std::move(onShown); }

private:
    QWidget& m_window;
    QAction* m_entry;
    QPointer<QDialog> m_dialog;
    QPointer<QLabel> m_status;
    std::function<void(QDialog&)> m_onShown;
};

} // namespace dayscape::qt
