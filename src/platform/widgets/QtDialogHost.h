// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modal dialogs built from their own control model, centred on the screen.

#include "platform/DialogHost.h"

#include <QPointer>

#include <functional>

#include <QDialog>

namespace dayscape::qt {

class QtPictureLoader;

class QtDialogHost final : public DialogHost {
public:
    // parent: the window the dialogs belong to (may be null).
    explicit QtDialogHost(QWidget* parent = nullptr, const QtPictureLoader* pictures = nullptr)
        : m_parent(parent), m_pictures(pictures) {}

    void runModal(ControlModel& dialog, EventSink& sink) override;
    void close() override;
    // A message box on the window, or in a run without one (setUnattended) a line on standard error.
    void tell(const std::string& title, const std::string& text) override;

    // A run that shows no window: messages go to standard error, and are counted for its exit status.
    void setUnattended(bool unattended) { m_unattended = unattended; }
    int told() const { return m_told; }

    // The dialog being shown, null when none: tests drive it through this.
    QDialog* current() const { return m_current; }
    // Called once the dialog is shown and before it waits for the user; for tests.
    void setOnShown(std::function<void(QDialog&)> onShown) { m_onShown = std::move(onShown); }

private:
    QWidget* m_parent;
    const QtPictureLoader* m_pictures;
    QPointer<QDialog> m_current;
    std::function<void(QDialog&)> m_onShown;
    bool m_unattended = false;
    int m_told = 0;
};

} // namespace dayscape::qt
