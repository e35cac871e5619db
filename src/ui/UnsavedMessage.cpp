// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/UnsavedMessage.h"

#include "core/Types.h"
#include "ui/MainWindow.h"

#include <array>
#include <string_view>

namespace dayscape {

namespace {

// English, French and Spanish, as the captions are chosen.
struct Words {
    // The views point at string literals, which last for the whole program, so a view taken from a
    // temporary Words stays valid.
    std::string_view english;
    std::string_view french;
    std::string_view spanish;
};

// A code that is neither French nor Spanish falls through to English, so an unexpected code still
// yields a text.
std::string_view inLanguage(const Words& words, int languageCode) {
    if (languageCode == LANG_FRENCH)
        return words.french;
    if (languageCode == LANG_SPANISH)
        return words.spanish;
    return words.english;
}

// Indexed by the value of Unsaved: the rows must keep the order Note, Settings, Startup, and a new
// enumerator needs a row here.
constexpr std::array<Words, 3> Headlines{{
    {"The note was not saved.", "La note n'a pas été enregistrée.", "La nota no se ha guardado."},
    {"The settings were not saved.", "Les réglages n'ont pas été enregistrés.", "La configuración no se ha guardado."},
    {"Dayscape cannot save into its settings file: notes written now will not be kept.",
     "Dayscape ne peut pas écrire son fichier de réglages : les notes ne seront pas gardées.",
     "Dayscape no puede escribir su archivo de configuración: las notas no se guardarán."},
}};

// The switch has no default, so a compiler that checks enum switches can point out a new kind
// without words of its own.
Words reasonOf(WriteFailure::Kind kind) {
    using Kind = WriteFailure::Kind;
    switch (kind) {
    case Kind::ReadOnly:
        return {"the file is read-only", "le fichier est en lecture seule", "el archivo es de solo lectura"};
    case Kind::OtherWriter:
        return {"another program is writing the file", "un autre programme est en train d'écrire le fichier",
                "otro programa está escribiendo el archivo"};
    case Kind::Locked:
        return {"another Dayscape keeps the file locked", "un autre Dayscape garde le fichier verrouillé",
                "otro Dayscape mantiene el archivo bloqueado"};
    case Kind::TooLarge:
        return {"the file is larger than 256 MB", "le fichier dépasse 256 Mo", "el archivo supera los 256 MB"};
    case Kind::BadName:
        return {"a name that the file cannot hold", "un nom que le fichier ne peut pas contenir",
                "un nombre que el archivo no puede contener"};
    case Kind::None:
    case Kind::System: break;
    }
    // Reached for None and for System; UnsavedText shows it for a System failure only when the
    // system gave no reason.
    return {"the system refused the write", "le système a refusé l'écriture", "el sistema rechazó la escritura"};
}

} // namespace

std::string UnsavedText(Unsaved what, int languageCode, const std::string& file, const WriteFailure& failure) {
    // The system's own reason is passed on as it comes, not translated, so a French headline can
    // be followed by a reason in another language.
    const std::string reason = failure.kind == WriteFailure::Kind::System && !failure.systemReason.empty()
                                   ? failure.systemReason
                                   : std::string(inLanguage(reasonOf(failure.kind), languageCode));
    return std::string(inLanguage(Headlines[static_cast<std::size_t>(what)], languageCode)) + "\n\n" + file + ": " +
           reason;
}

// The reason is fetched from the profile service at this moment, not passed in. Call this right
// after the write that failed, before another write can replace the failure it reports.
void TellUnsaved(MainWindow& window, Unsaved what, const std::string& file) {
    window.services.dialogs.tell(std::string(ProductTitle), UnsavedText(what, window.state.LanguageCode, file,
                                                                        window.services.profile.lastWriteFailure()));
}

} // namespace dayscape
