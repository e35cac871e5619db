// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/Names.h"

#include "core/Types.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace dayscape {
namespace {

// The names of weekdays 1..7 (or months 1..12) at one length, joined by blanks.
std::string days(int language, int length) {
    // The blank goes before each name but the first, so an empty name would show up as a doubled,
    // leading or trailing blank in the comparison.
    std::string out;
    for (int k = 1; k <= 7; ++k)
        out += (k > 1 ? " " : "") + GetDay(language, k, length);
    return out;
}

std::string months(int language, int length) {
    std::string out;
    for (int m = 1; m <= 12; ++m)
        out += (m > 1 ? " " : "") + GetMonth(language, m, length);
    return out;
}

// MonthLabel takes no length: its labels are not always the first three characters of the name.
// French Juin and Juillet would both be cut to "Jui", so they are "Jun" and "Jul" here, while
// GetMonth cuts plainly.
std::string monthLabels(int language) {
    std::string out;
    for (int m = 1; m <= 12; ++m)
        out += (m > 1 ? " " : "") + MonthLabel(language, m);
    return out;
}

// A length is an upper limit, not a width: shorter names come back whole and without padding. Ten
// characters are enough for the longest name here, the Spanish "Septiembre".
TEST(NamesTest, TheLengthsTheViewsAskFor) {
    struct Case {
        int language;
        std::string dayHeaders, dayLetters, fullDays, monthLabels, fullMonths;
    };
    const Case cases[] = {
        {LANG_FRENCH, "Dim Lun Mar Mer Jeu Ven Sam", "D L M M J V S",
         "Dimanche Lundi Mardi Mercredi Jeudi Vendredi Samedi", "Jan Fév Mar Avr Mai Jun Jul Aoû Sep Oct Nov Déc",
         "Janvier Février Mars Avril Mai Juin Juillet Août Septembre Octobre Novembre Décembre"},
        {LANG_SPANISH, "Dom Lun Mar Mié Jue Vie Sáb", "D L M M J V S",
         "Domingo Lunes Martes Miércoles Jueves Viernes Sábado", "Ene Feb Mar Abr May Jun Jul Ago Sep Oct Nov Dic",
         "Enero Febrero Marzo Abril Mayo Junio Julio Agosto Septiembre Octubre Noviembre Diciembre"},
        {LANG_ENGLISH, "Sun Mon Tue Wed Thu Fri Sat", "S M T W T F S",
         "Sunday Monday Tuesday Wednesday Thursday Friday Saturday", "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec",
         "January February March April May June July August September October November December"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(days(c.language, 3), c.dayHeaders);
        EXPECT_EQ(days(c.language, 1), c.dayLetters);
        EXPECT_EQ(days(c.language, 10), c.fullDays);
        EXPECT_EQ(monthLabels(c.language), c.monthLabels);
        EXPECT_EQ(months(c.language, 10), c.fullMonths);
    }
    // The Spanish headers of the monthly grid use two characters. "Sá" is two characters but three
    // bytes in UTF-8.
    EXPECT_EQ(days(LANG_SPANISH, 2), "Do Lu Ma Mi Ju Vi Sá");
}

// The yearly grid tells the months apart by their labels alone, and its columns are set for
// labels of three characters.
TEST(NamesTest, MonthLabelsAreDistinctAndThreeCharactersWide) {
    for (int language : {LANG_FRENCH, LANG_SPANISH, LANG_ENGLISH}) {
        std::set<std::string> seen;
        for (int m = 1; m <= 12; ++m) {
            const std::string label = MonthLabel(language, m);
            EXPECT_EQ(utf8::length(label), 3u) << language << " " << label;
            // insert reports false in second when the label was already in the set, which is how a
            // repeated label is caught.
            EXPECT_TRUE(seen.insert(label).second) << language << " " << label;
        }
    }
    // Months outside 1 to 12 give an empty label rather than a neighbouring month's.
    EXPECT_EQ(MonthLabel(LANG_FRENCH, 0), "");
    EXPECT_EQ(MonthLabel(LANG_FRENCH, 13), "");
}

// An accented letter takes two bytes in UTF-8, so cutting "Février" after two bytes would split
// the é. "Août" at length 4 keeps its t, although the word is five bytes long.
TEST(NamesTest, CutsCountCharactersNotBytes) {
    EXPECT_EQ(GetMonth(LANG_FRENCH, 2, 3), "Fév");
    EXPECT_EQ(GetMonth(LANG_FRENCH, 2, 2), "Fé");
    EXPECT_EQ(GetMonth(LANG_FRENCH, 8, 4), "Août");
    EXPECT_EQ(utf8::length(GetMonth(LANG_FRENCH, 12, 3)), 3u);
    EXPECT_EQ(GetMonth(LANG_SPANISH, 9, 10), "Septiembre");
    // A length far beyond the end of the name is accepted and gives the whole name.
    EXPECT_EQ(GetMonth(LANG_SPANISH, 9, 100), "Septiembre");
}

// Only the French and Spanish codes select their own names. Zero, negative and unknown codes fall
// back to English instead of giving empty text.
TEST(NamesTest, EveryOtherLanguageCodeIsEnglish) {
    for (int language : {44, 49, 2, 0, -1, 1}) {
        EXPECT_EQ(GetDay(language, 4, 3), "Wed") << language;
        EXPECT_EQ(GetMonth(language, 8, 10), "August") << language;
    }
}

// The index and the length are both checked: weekdays run from 1 to 7 and months from 1 to 12, and
// a length of zero or less gives empty text even for a valid index.
TEST(NamesTest, OutOfRangeGivesEmptyText) {
    for (int language : {LANG_FRENCH, LANG_SPANISH, LANG_ENGLISH}) {
        EXPECT_EQ(GetDay(language, 0, 3), "");
        EXPECT_EQ(GetDay(language, 8, 3), "");
        EXPECT_EQ(GetMonth(language, 0, 3), "");
        EXPECT_EQ(GetMonth(language, 13, 3), "");
        EXPECT_EQ(GetDay(language, 1, 0), "");
        EXPECT_EQ(GetMonth(language, 1, 0), "");
        EXPECT_EQ(GetMonth(language, 1, -1), "");
    }
}

} // namespace
} // namespace dayscape
