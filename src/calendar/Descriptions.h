// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dates and days as sentences in the user's language, for screen readers and tooltips.

#include "platform/ControlModel.h"

#include <string>
#include <string_view>

namespace dayscape {

// "Tuesday 22 December 2026", "Mardi 22 Décembre 2026", "Martes 22 de Diciembre de 2026".
std::string DateText(int languageCode, int year, int month, int day);
// "March 1996", "Mars 1996", "Marzo de 1996".
std::string MonthText(int languageCode, int year, int month);
// "Week 12", "Semaine 12", "Semana 12".
std::string WeekText(int languageCode, int week);
// "Year 1996", "Année 1996", "Año 1996".
std::string YearText(int languageCode, int year);
// "Note for Tuesday 22 December 2026": the name of the note field while it holds that day's note.
std::string NoteFieldName(int languageCode, int year, int month, int day);
// The date, then the note on one line when there is one: "Tuesday 22 December 2026, Dentist 10:00".
std::string DayDescription(int languageCode, int year, int month, int day, std::string_view note);
// The note with its line breaks as blanks, as one line of speech or a tooltip's first line.
std::string OneLine(std::string_view note);
// Gives a day cell or week row its spoken name and, when the day has a note, the note as tooltip.
// Writes only what differs, so drawing the same month again sends no change notices.
void DescribeDay(ControlRef control, int languageCode, int year, int month, int day, std::string_view note);

} // namespace dayscape
