// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the profile service on a settings file holding 100,000 appointments: a monthly
// redraw's 31 reads, and one saved note.

#include "bench/BenchSupport.h"
#include "platform/linux/IniProfile.h"
#include "support/Fakes.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace dayscape {
namespace {

std::string bigSettingsFile() { return bench::SettingsWithManyNotes("Mode=MONTHLY\r\nX=1935\r\nY=120\r\n"); }

void MonthlyRedrawReads(benchmark::State& state) {
    test::TempDir dir;
    dir.write("Orbe.INI", bigSettingsFile());
    IniProfileService profile(dir.str());
    const std::string file = dir.str() + "Orbe.INI";
    profile.readPrivate("Rendez Vous", "19500101", "", 255, file); // the first read parses the file
    for (auto _ : state) {
        for (int day = 1; day <= 31; ++day) {
            char key[24]; // room for any int, which is all the compiler can tell at -O1
            std::snprintf(key, sizeof key, "195003%02d", day);
            benchmark::DoNotOptimize(profile.readPrivate("Rendez Vous", key, "", 255, file));
        }
    }
}
BENCHMARK(MonthlyRedrawReads)->Unit(benchmark::kMicrosecond);

void FirstReadParsesTheFile(benchmark::State& state) {
    test::TempDir dir;
    dir.write("Orbe.INI", bigSettingsFile());
    const std::string file = dir.str() + "Orbe.INI";
    for (auto _ : state) {
        IniProfileService profile(dir.str());
        benchmark::DoNotOptimize(profile.readPrivate("Rendez Vous", "19500101", "", 255, file));
    }
}
BENCHMARK(FirstReadParsesTheFile)->Unit(benchmark::kMillisecond);

void SaveOneNote(benchmark::State& state) {
    test::TempDir dir;
    dir.write("Orbe.INI", bigSettingsFile());
    IniProfileService profile(dir.str());
    const std::string file = dir.str() + "Orbe.INI";
    int n = 0;
    for (auto _ : state)
        profile.writePrivate("Rendez Vous", "19500315", "2/Note " + std::to_string(++n), file);
}
BENCHMARK(SaveOneNote)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dayscape
