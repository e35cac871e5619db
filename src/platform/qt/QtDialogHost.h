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

    // The dialog being shown, null when none: tests drive it through this.
    QDialog* current() const { return m_current; }
    // Called once the dialog is shown and before it waits for the user; for tests.
    void setOnShown(std::function<void(QDialog&)> onShown) { m_onShown = std::move(onShown); }

private:
    QWidget* m_parent;
    const QtPictureLoader* m_pictures;
    QPointer<QDialog> m_current;
    std::function<void(QDialog&)> m_onShown;
};

} // namespace dayscape::qt
