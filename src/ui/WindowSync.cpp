// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowSync.h"

#include "core/TextArguments.h"
#include "core/Types.h"
#include "ui/Handlers.h"
#include "ui/MainWindow.h"

#include <algorithm>
#include <string_view>

namespace dayscape {

namespace {

// Each text is given in English, French and Spanish, in that order. The marks %1, %2 and %3 are
// filled by WithArguments from a list in the same order, so a translation may move a mark in its
// sentence but must keep its number.
constexpr InLanguages Off{"Sync is off: the notes stay on this machine. Enter the URL of a CalDAV calendar to "
                          "sync them with it.",
                          "La synchronisation est désactivée : les notes restent sur cette machine. Entrez "
                          "l'URL d'un calendrier CalDAV pour les synchroniser avec lui.",
                          "La sincronización está desactivada: las notas se quedan en este equipo. Escriba la "
                          "URL de un calendario CalDAV para sincronizarlas con él."};
constexpr InLanguages NotYet{"Not synced yet.", "Pas encore synchronisé.", "Aún no sincronizado."};
constexpr InLanguages Syncing{"Syncing…", "Synchronisation…", "Sincronizando…"};
constexpr InLanguages Sending{"Syncing: %1 of %2 notes sent.", "Synchronisation : %1 notes envoyées sur %2.",
                              "Sincronizando: %1 de %2 notas enviadas."};
constexpr InLanguages Synced{"Notes synced: %1 sent, %2 received, %3 deleted.",
                             "Notes synchronisées : %1 envoyées, %2 reçues, %3 supprimées.",
                             "Notas sincronizadas: %1 enviadas, %2 recibidas, %3 borradas."};
constexpr InLanguages Merged{"Days changed on both sides, which keep both texts: %1.",
                             "Jours modifiés des deux côtés, qui gardent les deux textes : %1.",
                             "Días cambiados en ambos lados, que guardan los dos textos: %1."};
constexpr InLanguages LeftAlone{"Other events of the calendar, left as they are: %1.",
                                "Autres événements du calendrier, laissés tels quels : %1.",
                                "Otros eventos del calendario, dejados como están: %1."};
// Ends in a space because failedText puts the reason directly behind it.
constexpr InLanguages NotSynced{"Not synced: ", "Non synchronisé : ", "No sincronizado: "};
constexpr InLanguages SentLater{"Notes saved here are sent at the next sync.",
                                "Les notes enregistrées ici seront envoyées à la prochaine synchronisation.",
                                "Las notas guardadas aquí se enviarán en la próxima sincronización."};
constexpr InLanguages FailedTitle{"Dayscape: the notes are not synced",
                                  "Dayscape : les notes ne sont pas synchronisées",
                                  "Dayscape: las notas no están sincronizadas"};
constexpr InLanguages AgainTitle{"Dayscape: the notes are synced again",
                                 "Dayscape : les notes sont de nouveau synchronisées",
                                 "Dayscape: las notas vuelven a estar sincronizadas"};
constexpr InLanguages KeyHint{"F5 shows the sync.", "F5 montre la synchronisation.", "F5 muestra la sincronización."};
constexpr InLanguages PasswordNotKept{
    "The password was not kept: ", "Le mot de passe n'a pas été gardé : ", "La contraseña no se ha guardado: "};

// The three counts are given even when they are 0, the two further sentences only above 0. With 2
// sent, 1 received, 0 deleted, 1 merged and 0 left alone, the English text is "Notes synced: 2
// sent, 1 received, 0 deleted. Days changed on both sides, which keep both texts: 1."
std::string completedText(const SyncResult& result, int languageCode) {
    std::string text =
        WithArguments(Synced.in(languageCode),
                      {std::to_string(result.sent), std::to_string(result.received), std::to_string(result.deleted)});
    if (result.merged > 0)
        text += " " + WithArguments(Merged.in(languageCode), {std::to_string(result.merged)});
    if (result.leftAlone > 0)
        text += " " + WithArguments(LeftAlone.in(languageCode), {std::to_string(result.leftAlone)});
    return text;
}

// Serves both the dialog's status and the notification, where tellFailure adds the hint about the
// key.
std::string failedText(const SyncResult& result, int languageCode) {
    return std::string(NotSynced.in(languageCode)) + result.message + "\n" + std::string(SentLater.in(languageCode));
}

// An empty URL is what turns sync off; there is no separate flag. The service is asked each time,
// so a URL that changes during the run counts from the next call.
bool syncOn(const SyncServices& services) { return !services.sync.url().empty(); }

// Reads services.sync without a test, as do the helpers below: the entry points return early when
// it is null.
std::string statusOf(MainWindow& window) {
    const SyncServices& services = *window.services.sync;
    return SyncStatusText(window.sync, syncOn(services), services.sync.running(), window.state.LanguageCode);
}

// Does nothing while the dialog is closed. Form_SyncSettings builds a fresh status before it opens
// the dialog, so no update is lost.
void showStatus(MainWindow& window) {
    if (window.sync.dialogOpen)
        window.services.sync->dialog.showStatus(statusOf(window));
}

void notify(MainWindow& window, std::string_view title, const std::string& body) {
    std::string error;
    // Without a notification service the dialog still shows the failure; nothing else can say it
    // without taking the keyboard from a note being typed.
    (void)window.services.sync->notifier.notify(std::string(title), body, error);
}

// A failure is told once: the same failure again is not news, another cause or a failure after a
// completed sync is.
void tellFailure(MainWindow& window, const SyncResult& result) {
    WindowSyncState& state = window.sync;
    if (state.toldFailure == result.message)
        return;
    // Also serves as the mark that a failure was told, which tellRecovery looks for. If the same
    // message comes back three times in a row, the user gets one notification.
    state.toldFailure = result.message;
    const int language = window.state.LanguageCode;
    notify(window, FailedTitle.in(language), failedText(result, language) + " " + std::string(KeyHint.in(language)));
}

// Speaks up only after a told failure, so ordinary syncs stay silent. Clearing the text lets the
// same failure count as news if it returns later.
void tellRecovery(MainWindow& window, const SyncResult& result) {
    WindowSyncState& state = window.sync;
    if (state.toldFailure.empty())
        return;
    state.toldFailure.clear();
    notify(window, AgainTitle.in(window.state.LanguageCode), completedText(result, window.state.LanguageCode));
}

void startSync(MainWindow& window) {
    window.services.sync->sync.start();
    showStatus(window);
}

// A new URL is a new pairing: what the old one did says nothing of it.
void forgetResults(WindowSyncState& state) {
    state.last.reset();
    state.sending.reset();
    state.retry = std::chrono::milliseconds(0);
    state.toldFailure.clear();
}

// Sync the typed URL and password; an answer whose URL was refused shows why and asks again.
bool takeAnswer(MainWindow& window, const SyncDialogAnswer& answer, std::string& refused) {
    SyncServices& services = *window.services.sync;
    if (answer.choice == SyncDialogAnswer::Choice::TurnOff ||
        (answer.choice == SyncDialogAnswer::Choice::Ok && answer.url.empty())) {
        // With sync already off there is nothing to store; refused stays empty and the dialog
        // closes.
        if (syncOn(services))
            refused = services.sync.setUrl("");
        forgetResults(window.sync);
        return refused.empty();
    }
    // An unchanged URL keeps the last result and the retry delay, so pressing OK just to sync
    // again forgets nothing.
    if (answer.url != services.sync.url()) {
        refused = services.sync.setUrl(answer.url);
        // Leaves before forgetResults, so a refused URL does not wipe what is known of the present
        // pairing.
        if (!refused.empty())
            return false;
        forgetResults(window.sync);
    }
    // An empty field means that no new password was typed: setPassword is not called and the sync
    // starts at once.
    if (answer.password.empty()) {
        startSync(window);
        return true;
    }
    // The sync waits for the keyring, so that it logs in with the password just typed.
    services.sync.setPassword(answer.password, [&window](const std::string& error) {
        // The service says why, in the user's language.
        if (!error.empty())
            window.services.dialogs.tell(std::string(ProductTitle), error);
        // Runs after an error too, once the user has been told, so a keyring problem does not stop
        // the sync from being tried.
        startSync(window);
    });
    // The dialog may close before the keyring has answered; the callback holds a reference to the
    // window, which therefore has to outlive it.
    return true;
}

} // namespace

// The order of the tests decides which text wins: off comes before running, and running before the
// last result, so an old failure is not shown during a new try.
std::string SyncStatusText(const WindowSyncState& state, bool on, bool running, int languageCode) {
    if (!on)
        return std::string(Off.in(languageCode));
    if (running) {
        // With 3 of 10 notes sent the English text is "Syncing: 3 of 10 notes sent." Before the
        // first progress report, or with nothing to send, the plain text below is used instead of
        // "0 of 0".
        if (state.sending && state.sending->toSend > 0)
            return WithArguments(Sending.in(languageCode),
                                 {std::to_string(state.sending->sent), std::to_string(state.sending->toSend)});
        return std::string(Syncing.in(languageCode));
    }
    // A result with the status Off carries no outcome to show and reads as if no sync had taken
    // place.
    if (!state.last || state.last->status == SyncResult::Status::Off)
        return std::string(NotYet.in(languageCode));
    if (state.last->status == SyncResult::Status::Failed)
        return failedText(*state.last, languageCode);
    return completedText(*state.last, languageCode);
}

// The & stands before the letter that serves as the keyboard shortcut, so each language chooses
// its own. The fields must stay in the order in which SyncDialogTexts declares them, as designated
// initializers require.
SyncDialogTexts SyncDialogTextsIn(int languageCode) {
    const auto text = [languageCode](InLanguages words) { return std::string(words.in(languageCode)); };
    return {
        .entry = text({"&Sync of the notes…", "&Synchronisation des notes…", "&Sincronización de las notas…"}),
        .title = text({"Dayscape: sync of the notes", "Dayscape : synchronisation des notes",
                       "Dayscape: sincronización de las notas"}),
        .urlLabel = text({"CalDAV calendar &URL:", "&URL du calendrier CalDAV :", "&URL del calendario CalDAV:"}),
        .urlHint = "https://user@example.org/calendars/user/notes/",
        .passwordLabel = text({"&Password:", "&Mot de passe :", "&Contraseña:"}),
        .passwordHint = text({"empty: the keyring's, else ~/.netrc's", "vide : celui du trousseau, sinon de ~/.netrc",
                              "vacía: la del llavero, si no la de ~/.netrc"}),
        .ok = text({"Sync", "Synchroniser", "Sincronizar"}),
        .cancel = text({"Cancel", "Annuler", "Cancelar"}),
        .turnOff = text({"Turn &off", "&Désactiver", "&Desactivar"}),
    };
}

void StartWindowSync(MainWindow& window) {
    SyncServices* services = window.services.sync;
    if (!services)
        return;
    // The handlers are set before the first start, so that its progress and result have somewhere
    // to go. They hold a reference to the window, which has to outlive their use.
    services->sync.setHandlers([&window](const SyncProgress& progress) { SyncProgressed(window, progress); },
                               [&window](const SyncResult& result) { SyncFinished(window, result); });
    // No alarm is set on this path: SyncFinished sets it when the sync is over.
    if (syncOn(*services))
        startSync(window);
    else
        // A URL stored later from the command line is found at the next alarm.
        services->alarm.set(sync_delays::Periodic);
}

void SyncAfterSave(MainWindow& window) {
    SyncServices* services = window.services.sync;
    if (!services || !syncOn(*services))
        return;
    // Keeps SyncFinished from setting its own delay over this one when a sync that is already
    // running ends before the alarm. Form_SyncDue clears it.
    window.sync.saveWaiting = true;
    services->alarm.set(sync_delays::AfterSave);
}

void Form_SyncDue(MainWindow& window) {
    SyncServices* services = window.services.sync;
    if (!services)
        return;
    // Cleared before the start; if it stayed set, SyncFinished would not set the next alarm and
    // the periodic syncs would stop.
    window.sync.saveWaiting = false;
    if (syncOn(*services))
        startSync(window);
    else
        services->alarm.set(sync_delays::Periodic);
}

void SyncProgressed(MainWindow& window, const SyncProgress& progress) {
    // Kept even when the dialog is closed, so that opening it in the middle of a sync shows the
    // counts at once.
    window.sync.sending = progress;
    showStatus(window);
}

// Records the result first, then tells the user, redraws, sets the next alarm and updates the
// dialog, since the later steps read what the earlier ones stored.
void SyncFinished(MainWindow& window, const SyncResult& result) {
    SyncServices& services = *window.services.sync;
    WindowSyncState& state = window.sync;
    state.last = result;
    // Without this the next sync would show the old counts until its own first progress report.
    state.sending.reset();
    using Status = SyncResult::Status;
    if (result.status == Status::Failed) {
        // The wait doubles with each failure in a row and is capped at Periodic. If FirstRetry
        // were 1 minute and Periodic 15, the waits would be 1, 2, 4, 8 and then 15 minutes.
        state.retry =
            state.retry.count() == 0 ? sync_delays::FirstRetry : std::min(state.retry * 2, sync_delays::Periodic);
        tellFailure(window, result);
    } else {
        state.retry = std::chrono::milliseconds(0);
        // A result with the status Off ends the retries too, but it is no recovery to announce.
        if (result.status == Status::Completed)
            tellRecovery(window, result);
    }
    // The redraw is skipped when the notes are the same as before the sync.
    if (result.notesChanged)
        NotesFile_Change(window);
    // A sync that follows this one, or a saved note's, sets the alarm when it is done.
    if (!services.sync.running() && !state.saveWaiting)
        services.alarm.set(state.retry.count() > 0 ? state.retry : sync_delays::Periodic);
    showStatus(window);
}

void Form_SyncSettings(MainWindow& window) {
    SyncServices* services = window.services.sync;
    if (!services)
        return;
    const SyncDialogTexts texts = SyncDialogTextsIn(window.state.LanguageCode);
    std::string url = services->sync.url();
    std::string status = statusOf(window);
    for (;;) {
        // Set only around ask, so that results and progress arriving while it waits for the user
        // reach the open dialog through showStatus.
        window.sync.dialogOpen = true;
        const SyncDialogAnswer answer = services->dialog.ask(texts, url, status);
        window.sync.dialogOpen = false;
        // Cancel changes neither the URL nor the password, and does not stop a sync that is
        // running.
        if (answer.choice == SyncDialogAnswer::Choice::Cancel)
            return;
        std::string refused;
        if (takeAnswer(window, answer, refused))
            return;
        // The refused URL is offered again as typed, with the reason in place of the status, so
        // the user can correct it. The password is not handed back and has to be typed again.
        url = answer.url;
        status = refused;
    }
}

} // namespace dayscape
