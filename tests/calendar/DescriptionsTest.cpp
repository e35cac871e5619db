// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/Descriptions.h"
#include "core/Types.h"

#include <gtest/gtest.h>

using namespace dayscape;

// Each line break in a note becomes one blank, with \r\n counted as a single break. The comma
// belongs to the note, so it goes when nothing but blanks is left of it.
TEST(Descriptions, DaysAreSaidWholeInTheUsersLanguageWithTheirNoteOnOneLine) {
    struct Case {
        int language;
        Date date;
        const char* note;
        const char* said;
    } cases[] = {
        {LANG_ENGLISH, {2026, 12, 22}, "Dentist 10:00", "Tuesday 22 December 2026, Dentist 10:00"},
        {LANG_FRENCH, {2026, 12, 22}, "Dentiste", "Mardi 22 Décembre 2026, Dentiste"},
        {LANG_SPANISH, {2026, 12, 22}, "", "Martes 22 de Diciembre de 2026"},
        {LANG_ENGLISH, {1900, 1, 1}, "Line one\r\nLine two\nthree", "Monday 1 January 1900, Line one Line two three"},
        // A note of blanks and line breaks says nothing beyond the date.
        {LANG_ENGLISH, {9999, 12, 31}, " \r\n ", "Friday 31 December 9999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayDescription(c.language, c.date.year, c.date.month, c.date.day, c.note), c.said);
    // The year comes before the month in the arguments, though it is said last. The linking words
    // follow the language: "de" in Spanish, "du" before a French day.
    EXPECT_EQ(MonthText(LANG_SPANISH, 1996, 9), "Septiembre de 1996");
    EXPECT_EQ(NoteFieldName(LANG_FRENCH, 1996, 3, 7), "Note du Jeudi 7 Mars 1996");
}
