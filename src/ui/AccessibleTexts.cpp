// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AccessibleTexts.h"

#include "calendar/Names.h"
#include "core/Controls.h"
#include "core/Types.h"

#include <array>

namespace dayscape {

namespace {

// One row of the table below. Rows are filled by position, so reordering these members would mean
// reordering every row.
struct FixedText {
    ControlName control;
    // The three texts stand in the order English, French, Spanish, as in "Quit", "Quitter",
    // "Salir". Swapping two of them still compiles and shows the wrong language.
    InLanguages name;
    InLanguages toolTip; // names the key that does the same, as the key tables of the window say
};

// Keys are named as the keyboards of each language label them.
constexpr std::array<FixedText, 25> FixedTexts{{
    {controls::B_opt,
     {"Options", "Options", "Opciones"},
     {"Options (Ctrl+O)", "Options (Ctrl+O)", "Opciones (Ctrl+O)"}},
    {controls::B_about,
     {"About Dayscape", "À propos de Dayscape", "Acerca de Dayscape"},
     {"About Dayscape (Ctrl+I)", "À propos de Dayscape (Ctrl+I)", "Acerca de Dayscape (Ctrl+I)"}},
    {controls::B_quit, {"Quit", "Quitter", "Salir"}, {"Quit (Ctrl+Q)", "Quitter (Ctrl+Q)", "Salir (Ctrl+Q)"}},
    {controls::I_back,
     {"Previous month", "Mois précédent", "Mes anterior"},
     {"Previous month (Page Up)", "Mois précédent (Page préc.)", "Mes anterior (Re Pág)"}},
    {controls::I_next,
     {"Next month", "Mois suivant", "Mes siguiente"},
     {"Next month (Page Down)", "Mois suivant (Page suiv.)", "Mes siguiente (Av Pág)"}},
    {controls::I_backYear,
     {"Previous year", "Année précédente", "Año anterior"},
     {"Previous year (Page Up)", "Année précédente (Page préc.)", "Año anterior (Re Pág)"}},
    {controls::I_nextYear,
     {"Next year", "Année suivante", "Año siguiente"},
     {"Next year (Page Down)", "Année suivante (Page suiv.)", "Año siguiente (Av Pág)"}},
    {controls::B_ok_options,
     {"Confirm", "Valider", "Aceptar"},
     {"Confirm (Enter)", "Valider (Entrée)", "Aceptar (Intro)"}},
    {controls::B_esc_options,
     {"Cancel", "Annuler", "Cancelar"},
     {"Cancel (Escape)", "Annuler (Échap)", "Cancelar (Esc)"}},
    // The box's short caption fits its corner; the name and tip say what it does.
    {controls::Ch3D_Remind,
     {"Remind of today's note", "Rappel de la note du jour", "Recordar la nota de hoy"},
     {"Today's note as a notification at each login and after midnight (Alt+M)",
      "La note du jour en notification à chaque ouverture de session et après minuit (Alt+R)",
      "La nota de hoy como notificación al abrir cada sesión y después de medianoche (Alt+R)"}},
    {controls::B_ok,
     {"Save the note", "Enregistrer la note", "Guardar la nota"},
     {"Save the note (Ctrl+Enter)", "Enregistrer la note (Ctrl+Entrée)", "Guardar la nota (Ctrl+Intro)"}},
    {controls::B_esc, {"Cancel", "Annuler", "Cancelar"}, {"Cancel (Escape)", "Annuler (Échap)", "Cancelar (Esc)"}},
    {controls::PC3D_color[0], {"Grey", "Gris", "Gris"}, {"Grey (Alt+1)", "Gris (Alt+1)", "Gris (Alt+1)"}},
    {controls::PC3D_color[1], {"Yellow", "Jaune", "Amarillo"}, {"Yellow (Alt+2)", "Jaune (Alt+2)", "Amarillo (Alt+2)"}},
    {controls::PC3D_color[2], {"Green", "Vert", "Verde"}, {"Green (Alt+3)", "Vert (Alt+3)", "Verde (Alt+3)"}},
    {controls::PC3D_color[3], {"Cyan", "Cyan", "Cian"}, {"Cyan (Alt+4)", "Cyan (Alt+4)", "Cian (Alt+4)"}},
    {controls::PC3D_color[4],
     {"Magenta", "Magenta", "Magenta"},
     {"Magenta (Alt+5)", "Magenta (Alt+5)", "Magenta (Alt+5)"}},
    {controls::GB3D_bar, {"Buttons", "Boutons", "Botones"}, {}},
    {controls::GB3D_Orbe, {"Picture", "Image", "Imagen"}, {}},
    {controls::I_cal, {"Picture of the day", "Image du jour", "Imagen del día"}, {}},
    {controls::GB3D_cal, {"Monthly view", "Vue mensuelle", "Vista mensual"}, {}},
    {controls::GB3D_hebdo, {"Weekly view", "Vue hebdomadaire", "Vista semanal"}, {}},
    {controls::GB3D_year, {"Yearly view", "Vue annuelle", "Vista anual"}, {}},
    {controls::GB3D_options, {"Options", "Options", "Opciones"}, {}},
    // The editor's design caption "Rendez Vous" is a name for the panel, not words to read.
    {controls::GB3D_rv, {"Note", "Note", "Nota"}, {}},
}};

// The label is copied into a string first because a string_view and a string cannot simply be
// added. No separator is put in: each label brings its own colon and spaces, since French wants a
// space before the colon as well.
std::string withName(std::string_view label, const std::string& value) { return std::string(label) + value; }

} // namespace

// Walks the table once and writes the texts for one language into the model. The texts are not
// tied to the language afterwards, so a change of language needs another call. Controls whose name
// depends on what they show are not in the table; MonthBarName and YearBarName make those names.
void SetFixedTexts(ControlModel& model, int languageCode) {
    // Visits every slot of the array, so its declared size has to follow the number of rows when a
    // control is added or removed.
    for (const FixedText& text : FixedTexts) {
        ControlRef control = model(text.control);
        control.setAccessibleName(std::string(text.name.in(languageCode)));
        // The panels and pictures have an empty pair of braces for a tip and are skipped, which
        // leaves any tooltip they have untouched. Only the English text is tested, so a tip given
        // in French or Spanish alone would never be set.
        if (!text.toolTip.english.empty())
            control.setToolTip(std::string(text.toolTip.in(languageCode)));
    }
}

// The label and the month's name are both picked with the same language code, so the two halves
// cannot end up in different languages.
std::string MonthBarName(int languageCode, int month) {
    return withName(InLanguages{"Month: ", "Mois : ", "Mes: "}.in(languageCode), GetMonth(languageCode, month, 20));
}

// The year is written as plain digits with no grouping: 1996 gives "Year: 1996" in English and
// "Année : 1996" in French.
std::string YearBarName(int languageCode, int year) {
    return withName(InLanguages{"Year: ", "Année : ", "Año: "}.in(languageCode), std::to_string(year));
}

} // namespace dayscape
