// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/QtDialogHost.h"

#include "platform/widgets/ControlBinding.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace dayscape::qt {

namespace {

// Esc and the title bar's close button press the dialog's cancel button, so that its handler
// decides, instead of closing the dialog behind the program's back.
class ModalDialog final : public QDialog {
public:
    using QDialog::QDialog;
    QPushButton* cancelButton = nullptr;

    void reject() override {
        if (cancelButton && cancelButton->isEnabled())
            cancelButton->click();
        else if (!cancelButton)
            QDialog::reject();
    }
};

} // namespace

void QtDialogHost::runModal(ControlModel& dialogModel, EventSink& sink) {
    ModalDialog dialog(m_parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                     Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setModal(true);
    ControlBinding binding(dialogModel, sink, dialog, m_pictures);
    // The first push button in the focus order is both the default (Enter) and the cancel (Esc)
    // button, as the about box's OK.
    QPushButton* first = nullptr;
    int firstOrder = 0;
    for (ControlId id = 1; id < ControlId(dialogModel.size()); ++id) {
        const Control& control = dialogModel.get(id);
        if (control.kind != ControlKind::Button)
            continue;
        const int order = control.focusOrder < 0 ? 1 << 30 : control.focusOrder;
        auto* button = qobject_cast<QPushButton*>(binding.widget(id));
        if (button && (!first || order < firstOrder)) {
            first = button;
            firstOrder = order;
        }
    }
    if (first) {
        first->setDefault(true);
        first->setFocus(Qt::OtherFocusReason);
    }
    dialog.cancelButton = first;
    if (const QScreen* screen =
            m_parent && m_parent->screen() ? m_parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        dialog.move(area.left() + (area.width() - dialog.width()) / 2,
                    area.top() + (area.height() - dialog.height()) / 2);
    }
    m_current = &dialog;
    if (m_onShown)
        QTimer::singleShot(0, &dialog, [this, &dialog] { m_onShown(dialog); });
    dialog.exec();
    m_current = nullptr;
}

void QtDialogHost::close() {
    if (m_current)
        m_current->done(QDialog::Accepted);
}

void QtDialogHost::tell(const std::string& title, const std::string& text) {
    ++m_told;
    if (m_unattended) {
        // One line, as the program's other messages on standard error.
        QString line = QString::fromStdString(text).simplified();
        std::fprintf(stderr, "dayscape: %s\n", qPrintable(line));
        return;
    }
    QMessageBox::warning(m_parent, QString::fromStdString(title), QString::fromStdString(text));
}

} // namespace dayscape::qt
