// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The client area of a main window: reports its repaints, its closing and the help key.

#include <QWidget>

#include <functional>

namespace dayscape::qt {

class FormWidget final : public QWidget {
    Q_OBJECT
public:
    explicit FormWidget(QWidget* parent = nullptr);

    // Called once per burst of repaints, after the paint: the program may change the controls
    // from there, which a paint in progress must not see.
    std::function<void()> onPaint;
    // Called when the window is closed by the user or the system, unless the program ends itself.
    std::function<void()> onClose;
    std::function<void()> onHelp;
    // Called once, as the window is first shown: what only a shown window needs is made then.
    std::function<void()> onFirstShow;

    // The program ends by its own command: closing reports nothing any more.
    void markEnding() { m_ending = true; }
    bool ending() const { return m_ending; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_ending = false;
    bool m_paintPending = false;
};

} // namespace dayscape::qt
