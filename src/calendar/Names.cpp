// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/Names.h"

#include "core/Types.h"
#include "core/Utf8.h"

#include <array>
#include <string_view>

namespace dayscape {

namespace {

// The views refer to string literals, which live as long as the program. The rows below are filled
// by position, so the order of these members must match theirs.
struct Names {
    std::string_view french, spanish, english;
};

// Sunday comes first because weekday 1 is Sunday and lookUp reads element number - 1. The
// Monday-first order of the calendar is made by the views, not by this table.
constexpr std::array<Names, 7> dayNames{{
    {"Dimanche", "Domingo", "Sunday"},
    {"Lundi", "Lunes", "Monday"},
    {"Mardi", "Martes", "Tuesday"},
    {"Mercredi", "Miércoles", "Wednesday"},
    {"Jeudi", "Jueves", "Thursday"},
    {"Vendredi", "Viernes", "Friday"},
    {"Samedi", "Sábado", "Saturday"},
}};

// The position is the month number less one, so January must stay first.
constexpr std::array<Names, 12> monthNames{{
    {"Janvier", "Enero", "January"},
    {"Février", "Febrero", "February"},
    {"Mars", "Marzo", "March"},
    {"Avril", "Abril", "April"},
    {"Mai", "Mayo", "May"},
    {"Juin", "Junio", "June"},
    {"Juillet", "Julio", "July"},
    {"Août", "Agosto", "August"},
    {"Septembre", "Septiembre", "September"},
    {"Octobre", "Octubre", "October"},
    {"Novembre", "Noviembre", "November"},
    {"Décembre", "Diciembre", "December"},
}};

std::string_view inLanguage(const Names& names, int languageCode) {
    return InLanguage(languageCode, names.french, names.spanish, names.english);
}

// Shared by the three tables. N comes from the table passed in, so the range test follows its size
// without a separate constant.
template <std::size_t N>
std::string lookUp(const std::array<Names, N>& table, int languageCode, int number, int length) {
    // The size is cast to int so that a negative number compares as negative. The test must come
    // before the subtraction below, where 0 would otherwise become a huge index.
    if (number < 1 || number > static_cast<int>(N) || length <= 0)
        return {};
    // The cut counts characters, not bytes: "Miércoles" cut to three gives "Mié", which takes four
    // bytes. A cut by bytes could split an accented letter.
    return utf8::left(inLanguage(table[static_cast<std::size_t>(number - 1)], languageCode), length);
}

// A three-character cut of the French names gives "Jui" for both June and July.
constexpr std::array<Names, 12> monthLabels{{
    {"Jan", "Ene", "Jan"},
    {"Fév", "Feb", "Feb"},
    {"Mar", "Mar", "Mar"},
    {"Avr", "Abr", "Apr"},
    {"Mai", "May", "May"},
    {"Jun", "Jun", "Jun"},
    {"Jul", "Jul", "Jul"},
    {"Aoû", "Ago", "Aug"},
    {"Sep", "Sep", "Sep"},
    {"Oct", "Oct", "Oct"},
    {"Nov", "Nov", "Nov"},
    {"Déc", "Dic", "Dec"},
}};

} // namespace

std::string GetDay(int languageCode, int weekday, int length) {
    return lookUp(dayNames, languageCode, weekday, length);
}

std::string GetMonth(int languageCode, int month, int length) {
    return lookUp(monthNames, languageCode, month, length);
}

// Each label has exactly three characters, so the length of 3 returns it whole.
std::string MonthLabel(int languageCode, int month) { return lookUp(monthLabels, languageCode, month, 3); }

} // namespace dayscape
