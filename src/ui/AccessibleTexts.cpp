#include "ui/AccessibleTexts.h"

#include "calendar/Names.h"
#include "core/Types.h"

#include <array>

namespace dayscape {

namespace {

struct InLanguages {
    std::string_view english, french, spanish;
    std::string_view in(int languageCode) const {
        return languageCode == LANG_FRENCH ? french : languageCode == LANG_SPANISH ? spanish : english;
    }
};

struct FixedText {
    std::string_view control;
    int index;
    InLanguages name;
    InLanguages toolTip; // names the key that does the same, as the key tables of the window say
};

// Keys are named as the keyboards of each language label them.
constexpr std::array<FixedText, 24> FixedTexts{{
    {"B_opt", -1, {"Options", "Options", "Opciones"}, {"Options (Ctrl+O)", "Options (Ctrl+O)", "Opciones (Ctrl+O)"}},
    {"B_about",
     -1,
     {"About Dayscape", "À propos de Dayscape", "Acerca de Dayscape"},
     {"About Dayscape (Ctrl+I)", "À propos de Dayscape (Ctrl+I)", "Acerca de Dayscape (Ctrl+I)"}},
    {"B_quit", -1, {"Quit", "Quitter", "Salir"}, {"Quit (Ctrl+Q)", "Quitter (Ctrl+Q)", "Salir (Ctrl+Q)"}},
    {"I_back",
     -1,
     {"Previous month", "Mois précédent", "Mes anterior"},
     {"Previous month (Page Up)", "Mois précédent (Page préc.)", "Mes anterior (Re Pág)"}},
    {"I_next",
     -1,
     {"Next month", "Mois suivant", "Mes siguiente"},
     {"Next month (Page Down)", "Mois suivant (Page suiv.)", "Mes siguiente (Av Pág)"}},
    {"I_backYear",
     -1,
     {"Previous year", "Année précédente", "Año anterior"},
     {"Previous year (Page Up)", "Année précédente (Page préc.)", "Año anterior (Re Pág)"}},
    {"I_nextYear",
     -1,
     {"Next year", "Année suivante", "Año siguiente"},
     {"Next year (Page Down)", "Année suivante (Page suiv.)", "Año siguiente (Av Pág)"}},
    {"B_ok_options", -1, {"Confirm", "Valider", "Aceptar"}, {"Confirm (Enter)", "Valider (Entrée)", "Aceptar (Intro)"}},
    {"B_esc_options", -1, {"Cancel", "Annuler", "Cancelar"}, {"Cancel (Escape)", "Annuler (Échap)", "Cancelar (Esc)"}},
    {"B_ok",
     -1,
     {"Save the note", "Enregistrer la note", "Guardar la nota"},
     {"Save the note (Ctrl+Enter)", "Enregistrer la note (Ctrl+Entrée)", "Guardar la nota (Ctrl+Intro)"}},
    {"B_esc", -1, {"Cancel", "Annuler", "Cancelar"}, {"Cancel (Escape)", "Annuler (Échap)", "Cancelar (Esc)"}},
    {"PC3D_color", 0, {"Grey", "Gris", "Gris"}, {"Grey (Alt+1)", "Gris (Alt+1)", "Gris (Alt+1)"}},
    {"PC3D_color", 1, {"Yellow", "Jaune", "Amarillo"}, {"Yellow (Alt+2)", "Jaune (Alt+2)", "Amarillo (Alt+2)"}},
    {"PC3D_color", 2, {"Green", "Vert", "Verde"}, {"Green (Alt+3)", "Vert (Alt+3)", "Verde (Alt+3)"}},
    {"PC3D_color", 3, {"Cyan", "Cyan", "Cian"}, {"Cyan (Alt+4)", "Cyan (Alt+4)", "Cian (Alt+4)"}},
    {"PC3D_color", 4, {"Magenta", "Magenta", "Magenta"}, {"Magenta (Alt+5)", "Magenta (Alt+5)", "Magenta (Alt+5)"}},
    {"GB3D_bar", -1, {"Buttons", "Boutons", "Botones"}, {}},
    {"GB3D_Orbe", -1, {"Picture", "Image", "Imagen"}, {}},
    {"I_cal", -1, {"Picture of the day", "Image du jour", "Imagen del día"}, {}},
    {"GB3D_cal", -1, {"Monthly view", "Vue mensuelle", "Vista mensual"}, {}},
    {"GB3D_hebdo", -1, {"Weekly view", "Vue hebdomadaire", "Vista semanal"}, {}},
    {"GB3D_year", -1, {"Yearly view", "Vue annuelle", "Vista anual"}, {}},
    {"GB3D_options", -1, {"Options", "Options", "Opciones"}, {}},
    // The editor's design caption "Rendez Vous" is a name for the panel, not words to read.
    {"GB3D_rv", -1, {"Note", "Note", "Nota"}, {}},
}};

std::string withName(std::string_view label, const std::string& value) { return std::string(label) + value; }

} // namespace

void SetFixedTexts(ControlModel& model, int languageCode) {
    for (const FixedText& text : FixedTexts) {
        ControlRef control = model(text.control, text.index);
        control.setAccessibleName(std::string(text.name.in(languageCode)));
        if (!text.toolTip.english.empty())
            control.setToolTip(std::string(text.toolTip.in(languageCode)));
    }
}

std::string MonthBarName(int languageCode, int month) {
    return withName(InLanguages{"Month: ", "Mois : ", "Mes: "}.in(languageCode), GetMonth(languageCode, month, 20));
}

std::string YearBarName(int languageCode, int year) {
    return withName(InLanguages{"Year: ", "Année : ", "Año: "}.in(languageCode), std::to_string(year));
}

} // namespace dayscape
