// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the benchmarks: a settings file as large as years of daily use make it.

#include <cstdio>
#include <string>
#include <string_view>

namespace dayscape::bench {

// The program's section holding settingsLines (each ending in CR LF), then `notes` appointments
// (100,000 by default), one for each of 31 days in every month from January 1900 on.
inline std::string SettingsWithManyNotes(std::string_view settingsLines, int notes = 100'000) {
    std::string bytes = "[Pavonet Dayscape]\r\n";
    bytes += settingsLines;
    bytes += "[Rendez Vous]\r\n";
    char key[32];
    for (int i = 0; i < notes; ++i) {
        std::snprintf(key, sizeof key, "%04d%02d%02d", 1900 + i / 372, i / 31 % 12 + 1, i % 31 + 1);
        bytes += key;
        bytes += "=" + std::to_string(i % 5) + "/Dentist at ten, then lunch with Anne\r\n";
    }
    return bytes;
}

} // namespace dayscape::bench
