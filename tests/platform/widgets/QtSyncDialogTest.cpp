// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/QtTestSupport.h"

#include "platform/widgets/QtSyncDialog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace dayscape::test {
namespace {

using Choice = SyncDialogAnswer::Choice;

// One set of texts for each ask in these tests. The widgets are found by object name, so no check
// depends on the wording here.
SyncDialogTexts englishTexts() {
    return {.entry = "&Sync of the notes…",
            .title = "Sync",
            .urlLabel = "&URL:",
            .urlHint = "https://…",
            .passwordLabel = "&Password:",
            .passwordHint = "the keyring's",
            .ok = "Sync",
            .cancel = "Cancel",
            .turnOff = "Turn &off"};
}

struct SyncDialogRig : ::testing::Test, WithQtApp {
    // The callback has to be set before ask, which comes back only when the dialog has been
    // answered. It plays the user while the dialog is up and must end it itself, by a button or by
    // reject.
    SyncDialogAnswer askWith(const std::string& url, std::function<void(QDialog&)> user) {
        dialog.setOnShown(std::move(user));
        return dialog.ask(englishTexts(), url, "Not synced yet.");
    }
    // Declared before dialog, which is built with a reference to it: members are destroyed in
    // reverse order, so the dialog goes first.
    QWidget window;
    int opened = 0;
    qt::QtSyncDialog dialog{window, [this] { ++opened; }};
};

// Looks a widget up by type and object name. A miss is recorded as a failure under that name, and
// the null is still returned.
template <typename W> W* child(QDialog& dialog, const char* name) {
    W* found = dialog.findChild<W*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST_F(SyncDialogRig, TheWindowReachesItByF5AndItsContextMenu) {
    dialog.setEntryText("&Sync of the notes…");
    ASSERT_EQ(window.actions().size(), 1);
    QAction* entry = window.actions().front();
    EXPECT_EQ(entry->text(), "&Sync of the notes…");
    EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::Key_F5));
    // With this policy Qt builds the context menu from the window's own actions, so the single
    // action serves both the F5 key and the menu.
    EXPECT_EQ(window.contextMenuPolicy(), Qt::ActionsContextMenu);
    entry->trigger();
    EXPECT_EQ(opened, 1);
}

TEST_F(SyncDialogRig, TheAnswerIsTheButtonAndWhatWasTyped) {
    struct Case {
        const char* button;
        std::string url;
        Choice choice;
    };
    // The three cases differ only in the button: what was typed must come back after Cancel and
    // Turn off too, not just after OK.
    for (const Case& c : {Case{"syncOk", "https://anne@cloud.example/notes/", Choice::Ok},
                          Case{"syncCancel", "https://anne@cloud.example/notes/", Choice::Cancel},
                          Case{"syncTurnOff", "https://anne@cloud.example/notes/", Choice::TurnOff}}) {
        // Starts at the opposite of what is expected, as the one further down does, so the check
        // also fails if the callback never ran.
        bool turnOffEnabled = false;
        // Capturing locals by reference is fine here, since the callback runs while askWith is
        // still waiting.
        const SyncDialogAnswer answer = askWith(c.url, [&](QDialog& shown) {
            EXPECT_EQ(child<QLineEdit>(shown, "syncUrl")->text().toStdString(), c.url);
            child<QLineEdit>(shown, "syncUrl")->setText("  https://anne@other.example/notes/ ");
            auto* password = child<QLineEdit>(shown, "syncPassword");
            EXPECT_EQ(password->echoMode(), QLineEdit::Password);
            password->setText("secret");
            turnOffEnabled = child<QPushButton>(shown, "syncTurnOff")->isEnabled();
            child<QPushButton>(shown, c.button)->click();
        });
        EXPECT_EQ(answer.choice, c.choice) << c.button;
        EXPECT_EQ(answer.url, "https://anne@other.example/notes/") << "blanks around the URL are left out";
        EXPECT_EQ(answer.password, "secret");
        EXPECT_TRUE(turnOffEnabled);
        EXPECT_EQ(dialog.current(), nullptr);
    }
    // With sync off there is nothing to turn off; Escape cancels.
    bool turnOffEnabled = true;
    const SyncDialogAnswer answer = askWith("", [&](QDialog& shown) {
        turnOffEnabled = child<QPushButton>(shown, "syncTurnOff")->isEnabled();
        shown.reject();
    });
    EXPECT_FALSE(turnOffEnabled);
    EXPECT_EQ(answer.choice, Choice::Cancel);
}

TEST_F(SyncDialogRig, TheStatusFollowsTheSyncWhileItIsOpen) {
    std::string shownFirst, shownThen;
    askWith("https://anne@cloud.example/notes/", [&](QDialog& shown) {
        shownFirst = child<QLabel>(shown, "syncStatus")->text().toStdString();
        // Called while ask is still waiting. The label is read again with no event processing in
        // between, so the new text has to be there at once.
        dialog.showStatus("Syncing: 3 of 10 notes sent.");
        shownThen = child<QLabel>(shown, "syncStatus")->text().toStdString();
        shown.reject();
    });
    EXPECT_EQ(shownFirst, "Not synced yet.");
    EXPECT_EQ(shownThen, "Syncing: 3 of 10 notes sent.");
    dialog.showStatus("after it closed"); // does nothing
}

} // namespace
} // namespace dayscape::test
