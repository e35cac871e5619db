// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AboutText.h"

#include "core/Types.h"

#include <string_view>

namespace dayscape {

namespace {

// One language's words. The spaces at the ends of some of them are the separators of the finished
// lines, so trimming them would run words together.
struct AboutWords {
    std::string_view titlePrefix, coprocessor, present, absent, enhanced, standard, freeMemory, tagline, credit;
};

// The values are matched to the fields by position, so a new field needs its word at the same
// place in all three tables.
constexpr AboutWords French{"A propos de ",     " Coprocesseur Mathématique ",
                            "Présent",          "Absent",
                            "Mode Etendu",      "Mode Standard",
                            "Mémoire Libre = ", "Calendrier de bureau, une note pour chaque jour",
                            "© Pavonet"};
constexpr AboutWords Spanish{"Acerca de ",       " Coprocesador Matemático ",
                             "Encontrado",       "No Encontrado",
                             "Modo Extendido",   "Modo Estándar",
                             "Memoria Libre = ", "Calendario de escritorio, una nota para cada día",
                             "© Pavonet"};
constexpr AboutWords English{"About ",         " Mathematic Coprocessor ",
                             "Encountered",    "Not Found",
                             "Extended Mode",  "Standard Mode",
                             "Free Memory = ", "Desktop calendar, a note for every day",
                             "© Pavonet"};

// The tables are passed in the order French, Spanish, English. They last as long as the program,
// so the reference stays valid.
const AboutWords& wordsFor(int languageCode) { return *InLanguage(languageCode, &French, &Spanish, &English); }

} // namespace

std::string AboutTitle(int languageCode) {
    return std::string(wordsFor(languageCode).titlePrefix) + std::string(ProductTitle);
}

std::string CpuLine(int languageCode, std::uint32_t winFlags) {
    const AboutWords& words = wordsFor(languageCode);
    std::string line;
    // Tested from the newest processor down, and the first match wins if several flags are set.
    // With none set the line starts at the coprocessor's words. In Spanish, a 386 without
    // coprocessor gives "386 Coprocesador Matemático No Encontrado".
    if (winFlags & WF_CPU486)
        line = "486";
    else if (winFlags & WF_CPU386)
        line = "386";
    else if (winFlags & WF_CPU286)
        line = "286";
    line += words.coprocessor;
    line += (winFlags & WF_80x87) ? words.present : words.absent;
    return line;
}

std::string ModeLine(int languageCode, std::uint32_t winFlags) {
    const AboutWords& words = wordsFor(languageCode);
    return std::string((winFlags & WF_ENHANCED) ? words.enhanced : words.standard);
}

std::string GroupThousands(std::uint64_t number) {
    std::string digits = std::to_string(number);
    // Works from the right, so a comma put in does not shift the places still to come: 1234567
    // becomes "1234,567" at 4, then "1,234,567" at 1, and -2 ends the loop. Three digits or fewer
    // get no comma. The signed index matters, since an unsigned size minus 3 would wrap for short
    // numbers.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

// The percentages and the unit read the same in every language; only the words for free memory
// change.
std::string MemoryLine(int languageCode, const SystemReadings& readings) {
    // The free memory is a 64-bit byte count: today's machines have far more than 4 GiB free.
    return "GDI=" + std::to_string(readings.gdiPercent) + "% " + "USER=" + std::to_string(readings.userPercent) + "% " +
           std::string(wordsFor(languageCode).freeMemory) + GroupThousands(readings.freeBytes) + " bytes";
}

std::string AboutTagline(int languageCode) { return std::string(wordsFor(languageCode).tagline); }

std::string AboutCredit(int languageCode) { return std::string(wordsFor(languageCode).credit); }

} // namespace dayscape
