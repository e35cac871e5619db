// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the about box, made from the machine's readings and the run's language.

#include "platform/SystemInfo.h"

#include <cstdint>
#include <string>

namespace dayscape {

// "About Dayscape" in the language of languageCode (33 French, 34 Spanish, any other English).
std::string AboutTitle(int languageCode);
// Processor class and maths coprocessor, e.g. "486 Mathematic Coprocessor Encountered".
std::string CpuLine(int languageCode, std::uint32_t winFlags);
// "Extended Mode" or "Standard Mode".
std::string ModeLine(int languageCode, std::uint32_t winFlags);
// "GDI=72% USER=65% Free Memory = 12,345,678 bytes".
std::string MemoryLine(int languageCode, const SystemReadings& readings);
// The number with a comma between groups of three digits.
std::string GroupThousands(std::uint64_t number);
// The two flat lines under the title: what the program is, and who made it.
std::string AboutTagline(int languageCode);
std::string AboutCredit(int languageCode);

} // namespace dayscape
