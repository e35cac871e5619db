// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/QtSyncDialog.h"

#include "platform/widgets/DesignedPalette.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace dayscape::qt {

namespace {

// Installs an F5 action in the window's context menu and runs the modal dialog that asks for a URL
// and a password. Triggering the action only calls the callback given to the constructor; the
// dialog itself starts when ask is called. That method builds the widgets, blocks in exec and
// returns the button chosen together with the fields' contents. While it blocks, showStatus can
// replace the status line through m_status, which is set only for that time.
QString text(const std::string& value) { return QString::fromStdString(value); }

QLineEdit* field(QDialog& dialog, const char* name, const std::string& hint) {
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(text(hint));
    // Room for a whole collection's URL, which runs long on most servers.
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 52);
    return edit;
}

QPushButton* button(QDialogButtonBox& box, const char* name, const std::string& caption,
                    QDialogButtonBox::ButtonRole role) {
    QPushButton* made = box.addButton(text(caption), role);
    made->setObjectName(QLatin1String(name));
    return made;
}

} // namespace

// The window owns the action as its parent. The entry has no text until setEntryText is called.
QtSyncDialog::QtSyncDialog(QWidget& window, std::function<void()> opened)
    : m_window(window), m_entry(new QAction(&window)) {
    m_entry->setShortcut(QKeySequence(Qt::Key_F5));
    m_entry->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(m_entry, &QAction::triggered, &window, [opened = std::move(opened)] { opened(); });
    // An action's shortcut works only once the action is added to a widget; the same list of
    // actions fills the context menu.
    window.addAction(m_entry);
    // The window's own actions are its context menu; a control with a menu of its own (the note's
    // text field) keeps that one.
    window.setContextMenuPolicy(Qt::ActionsContextMenu);
}

void QtSyncDialog::setEntryText(const std::string& entry) { m_entry->setText(text(entry)); }

SyncDialogAnswer QtSyncDialog::ask(const SyncDialogTexts& texts, const std::string& url, const std::string& status) {
    QDialog dialog(&m_window);
    dialog.setObjectName(QStringLiteral("syncDialog"));
    dialog.setWindowTitle(text(texts.title));
    useDesignedPalette(dialog);
    auto* statusLabel = new QLabel(text(status), &dialog);
    statusLabel->setObjectName(QStringLiteral("syncStatus"));
    statusLabel->setWordWrap(true);
    statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QLineEdit* urlField = field(dialog, "syncUrl", texts.urlHint);
    urlField->setText(text(url));
    QLineEdit* passwordField = field(dialog, "syncPassword", texts.passwordHint);
    passwordField->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(text(texts.urlLabel), urlField);
    form->addRow(text(texts.passwordLabel), passwordField);

    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = button(*buttons, "syncOk", texts.ok, QDialogButtonBox::AcceptRole);
    button(*buttons, "syncCancel", texts.cancel, QDialogButtonBox::RejectRole);
    QPushButton* turnOff = button(*buttons, "syncTurnOff", texts.turnOff, QDialogButtonBox::DestructiveRole);
    ok->setDefault(true);
    // Decided once from the URL passed in; typing in the field does not change it.
    turnOff->setEnabled(!url.empty());
    // Stays Cancel unless one of the two handlers below runs, so Esc and the title bar's close
    // button count as Cancel too.
    SyncDialogAnswer::Choice choice = SyncDialogAnswer::Choice::Cancel;
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        choice = SyncDialogAnswer::Choice::Ok;
        dialog.accept();
    });
    QObject::connect(turnOff, &QPushButton::clicked, &dialog, [&] {
        choice = SyncDialogAnswer::Choice::TurnOff;
        dialog.accept();
    });
    // The box's rejected signal covers only the Cancel button: one with DestructiveRole emits
    // neither accepted nor rejected, hence its own clicked handler.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(statusLabel);
    layout->addLayout(form);
    layout->addWidget(buttons);
    urlField->setFocus();

    // Set before exec, whose nested event loop is where showStatus and current find them.
    m_dialog = &dialog;
    m_status = statusLabel;
    if (m_onShown)
        QTimer::singleShot(0, &dialog, [this, &dialog] { m_onShown(dialog); });
    dialog.exec();
    // The fields are filled in after Cancel as well, so the caller must look at the choice first.
    // The URL loses surrounding blanks; the password is kept exactly as typed.
    SyncDialogAnswer answer{choice, urlField->text().trimmed().toStdString(), passwordField->text().toStdString()};
    m_status = nullptr;
    m_dialog = nullptr;
    return answer;
}

void QtSyncDialog::showStatus(const std::string& status) {
    if (m_status)
        m_status->setText(text(status));
}

} // namespace dayscape::qt
