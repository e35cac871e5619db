// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncMessages.h"

#include "core/TextArguments.h"
#include "core/Types.h"

#include <array>

namespace dayscape {

namespace {

// One message in its three languages. The views refer to string literals, which last as long as
// the program, so a row owns nothing and the whole table can be a compile-time constant. The
// fields are filled by position in Table, and the three texts share one type, so a row with two
// languages exchanged would still compile; keep the order English, French, Spanish in each new
// row.
struct Texts {
    // Not read when a message is looked up: it is there so that the compiler can compare a row's
    // place with the enum value it is meant for.
    SyncText text;
    // The text for every language code that is neither French nor Spanish. %1, %2 and %3 stand for
    // the caller's arguments by number, so their order in the list passed to SyncMessage is part
    // of each row's meaning.
    std::string_view english;
    // A translation may use the numbers in another order than the English, or use one twice, but a
    // number must mean the same argument in all three. ServerError shows it: English has "%1
    // answered %2 with %3", French "%1 a répondu %3 à %2", and both take the same list.
    std::string_view french;
    std::string_view spanish;
};

// clang-format off
constexpr std::array Table{
    Texts{SyncText::Unreachable, "cannot reach %1: %2", "impossible de joindre %1 : %2",
          "no se puede conectar con %1: %2"},
    Texts{SyncText::Certificate, "the certificate of %1 is not trusted (%2)",
          "le certificat de %1 n'est pas digne de confiance (%2)", "el certificado de %1 no es de confianza (%2)"},
    Texts{SyncText::Redirect, "%1 sends the calendar elsewhere (%2 to %3); sync with that URL if it is the calendar",
          "%1 renvoie le calendrier ailleurs (%2 vers %3) ; synchronisez avec cette adresse si c'est le calendrier",
          "%1 envía el calendario a otro sitio (%2 a %3); sincronice con esa dirección si es el calendario"},
    Texts{SyncText::LoginRefused, "%1 refused the login of %2 (password from %3)",
          "%1 a refusé la connexion de %2 (mot de passe venu de %3)",
          "%1 rechazó el inicio de sesión de %2 (contraseña tomada de %3)"},
    Texts{SyncText::LoginWithoutUser, "%1 asks for a login: name the user in the URL (https://user@%1/...) or in ~/.netrc",
          "%1 demande une connexion : indiquez l'utilisateur dans l'adresse (https://utilisateur@%1/...) ou dans ~/.netrc",
          "%1 pide un inicio de sesión: indique el usuario en la dirección (https://usuario@%1/...) o en ~/.netrc"},
    Texts{SyncText::PasswordNotFound,
          "%1 asks for the password of %2, and none was found in the keyring, ~/.netrc or on a terminal",
          "%1 demande le mot de passe de %2, introuvable dans le trousseau, dans ~/.netrc ou sur un terminal",
          "%1 pide la contraseña de %2, que no está en el llavero, en ~/.netrc ni en un terminal"},
    Texts{SyncText::Forbidden, "%1 refused %2 (403 Forbidden)", "%1 a refusé %2 (403 Forbidden)",
          "%1 rechazó %2 (403 Forbidden)"},
    Texts{SyncText::NotFound, "%1 has no such calendar or event (404 Not Found)",
          "%1 n'a pas ce calendrier ou cet événement (404 Not Found)",
          "%1 no tiene ese calendario o evento (404 Not Found)"},
    Texts{SyncText::Changed, "an event changed on %1 during the sync",
          "un événement a changé sur %1 pendant la synchronisation",
          "un evento cambió en %1 durante la sincronización"},
    Texts{SyncText::Full, "%1 has no room left (507 Insufficient Storage)",
          "%1 n'a plus de place (507 Insufficient Storage)", "%1 no tiene más espacio (507 Insufficient Storage)"},
    Texts{SyncText::ServerError, "%1 answered %2 with %3", "%1 a répondu %3 à %2", "%1 respondió %3 a %2"},
    Texts{SyncText::NotMultistatus, "%1 sent an answer that is no WebDAV multistatus",
          "%1 a envoyé une réponse qui n'est pas un multistatus WebDAV",
          "%1 envió una respuesta que no es un multistatus WebDAV"},
    Texts{SyncText::NotACalendar, "%1 is no calendar collection", "%1 n'est pas une collection de calendrier",
          "%1 no es una colección de calendario"},
    Texts{SyncText::NotesNotSaved, "the notes received could not be saved; nothing was changed",
          "les notes reçues n'ont pas pu être enregistrées ; rien n'a changé",
          "no se pudieron guardar las notas recibidas; no se cambió nada"},
    Texts{SyncText::StateNotSaved, "the sync's state could not be saved: %1",
          "l'état de la synchronisation n'a pas pu être enregistré : %1",
          "no se pudo guardar el estado de la sincronización: %1"},
    Texts{SyncText::AsideNotKept, "the server's text of %1 could not be kept in %2: %3",
          "le texte du serveur du %1 n'a pas pu être gardé dans %2 : %3",
          "no se pudo guardar el texto del servidor del %1 en %2: %3"},
    Texts{SyncText::NotAUrl, "'%1' is no calendar URL: write it http(s)://[user@]host[:port]/path/to/calendar/",
          "« %1 » n'est pas l'adresse d'un calendrier : écrivez-la http(s)://[utilisateur@]hôte[:port]/chemin/du/calendrier/",
          "«%1» no es la dirección de un calendario: escríbala http(s)://[usuario@]servidor[:puerto]/ruta/del/calendario/"},
    Texts{SyncText::PasswordInUrl,
          "the URL holds a password, which Dayscape does not keep in its settings: give the URL without it "
          "(https://%1@%2/...), and the password when asked or in ~/.netrc",
          "l'adresse contient un mot de passe, que Dayscape ne garde pas dans ses réglages : donnez l'adresse sans lui "
          "(https://%1@%2/...), et le mot de passe quand il est demandé ou dans ~/.netrc",
          "la dirección contiene una contraseña, que Dayscape no guarda en su configuración: dé la dirección sin ella "
          "(https://%1@%2/...), y la contraseña cuando se pida o en ~/.netrc"},
    Texts{SyncText::QueryInUrl, "the calendar URL may not have a query or a fragment ('?' or '#')",
          "l'adresse du calendrier ne peut pas avoir de requête ni de fragment (« ? » ou « # »)",
          "la dirección del calendario no puede tener consulta ni fragmento («?» o «#»)"},
    Texts{SyncText::UrlWithoutUser, "the calendar URL names no user: write it https://user@host/...",
          "l'adresse du calendrier ne nomme aucun utilisateur : écrivez-la https://utilisateur@hôte/...",
          "la dirección del calendario no nombra ningún usuario: escríbala https://usuario@servidor/..."},
    Texts{SyncText::SettingsNotSaved, "the settings file could not be saved",
          "le fichier des réglages n'a pas pu être enregistré", "no se pudo guardar el archivo de configuración"},
    Texts{SyncText::KeyringRefused, "the password could not be kept in the keyring: %1",
          "le mot de passe n'a pas pu être gardé dans le trousseau : %1",
          "no se pudo guardar la contraseña en el llavero: %1"},
    Texts{SyncText::SyncFailed, "sync failed: %1", "échec de la synchronisation : %1", "falló la sincronización: %1"},
    Texts{SyncText::NoUrlStored, "no calendar URL is stored yet: give one",
          "aucune adresse de calendrier n'est encore enregistrée : donnez-en une",
          "todavía no hay ninguna dirección de calendario guardada: indique una"},
    Texts{SyncText::StoredUrlUnusable, "the stored calendar URL cannot be used: %1",
          "l'adresse de calendrier enregistrée ne peut pas servir : %1",
          "no se puede usar la dirección de calendario guardada: %1"},
    Texts{SyncText::OneUrlAtMost, "--sync takes one URL at most", "--sync prend une seule adresse au plus",
          "--sync admite una dirección como máximo"},
    Texts{SyncText::TextKeptAside, "a merged day's server text did not fit in its note: it is kept in %1",
          "le texte du serveur d'un jour fusionné ne tenait pas dans sa note : il est gardé dans %1",
          "el texto del servidor de un día combinado no cabía en su nota: se guarda en %1"},
    Texts{SyncText::SourceKeyring, "the keyring", "le trousseau", "el llavero"},
    Texts{SyncText::SourceTerminal, "the terminal", "le terminal", "el terminal"},
};
// clang-format on

constexpr bool rowsFollowTheEnum() {
    // Runs in the compiler, through the static_assert below, so the check costs nothing when the
    // program runs.
    for (std::size_t i = 0; i < Table.size(); ++i) {
        // A row moved, repeated or left out in the middle shows up as a value that differs from
        // its index. Without the Full row at index 9, for example, ServerError would slide from 10
        // to 9 and the comparison 10 != 9 would end the check with false.
        if (static_cast<std::size_t>(Table[i].text) != i)
            return false;
    }
    // Every row present stands at its own number. A value added at the end of SyncText needs its
    // row at the end of Table too, as the lookup goes by that number.
    return true;
}
// SyncMessage relies on this to index the table instead of searching it. With two rows exchanged
// it would give a wrong text without any error, so the build stops here instead.
static_assert(rowsFollowTheEnum(), "one row per SyncText, in the enum's order");

} // namespace

// The result is a string of its own, so the arguments need to live only for the duration of the
// call; a caller may pass views of local strings, as the sync does with the error of a failed
// save.
std::string SyncMessage(int languageCode, SyncText text, std::initializer_list<std::string_view> arguments) {
    // The enum value is the index: StateNotSaved is 14 and finds the fifteenth row. There is no
    // bounds check, so text must be a value that has a row.
    const Texts& row = Table[static_cast<std::size_t>(text)];
    // InLanguage takes French, Spanish, then English, which is not the order of the fields in
    // Texts. The language is chosen first and the arguments are put in afterwards, so the numbers
    // are those of the chosen translation.
    return WithArguments(InLanguage(languageCode, row.french, row.spanish, row.english), arguments);
}

} // namespace dayscape
