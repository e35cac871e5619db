// SPDX-License-Identifier: GPL-3.0-or-later
// The note commands on a settings file holding 100,000 appointments: a year of events imported as
// one change of the file, the same year written one day at a time for comparison, and the export
// of every note.

#include "appointments/CalendarExchange.h"
#include "bench/BenchSupport.h"
#include "platform/linux/IniProfile.h"
#include "support/Fakes.h"

#include <benchmark/benchmark.h>

namespace dayscape {
namespace {

std::string bigSettingsFile() { return bench::SettingsWithManyNotes("Mode=MONTHLY\r\n"); }

// One timed event on each of the 365 days of 2026 (a year past the notes of the file).
std::vector<Occurrence> aYearOfEvents() {
    std::vector<Occurrence> events;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            if (day <= 28 || (day <= 30 && month != 2) ||
                (day == 31 &&
                 (month == 1 || month == 3 || month == 5 || month == 7 || month == 8 || month == 10 || month == 12)))
                events.push_back({{2026, month, day}, 9 * 60, "Standup"});
        }
    }
    return events;
}

struct Rig {
    Rig() : profile(dir.str()) {
        dir.write("Orbe.INI", bigSettingsFile());
        state.SettingsDir = dir.str();
    }
    test::TempDir dir;
    IniProfileService profile;
    MainState state;
    AppointmentStore store{profile, state};
};

void ImportAYearAsOneChange(benchmark::State& state) {
    Rig rig;
    const std::vector<Occurrence> events = aYearOfEvents();
    for (auto _ : state) {
        state.PauseTiming();
        rig.dir.write("Orbe.INI", bigSettingsFile());
        state.ResumeTiming();
        benchmark::DoNotOptimize(AddOccurrences(rig.store, events));
    }
}
BENCHMARK(ImportAYearAsOneChange)->Unit(benchmark::kMillisecond);

void ImportAYearDayByDay(benchmark::State& state) {
    Rig rig;
    const std::vector<Occurrence> events = aYearOfEvents();
    for (auto _ : state) {
        state.PauseTiming();
        rig.dir.write("Orbe.INI", bigSettingsFile());
        state.ResumeTiming();
        for (const Occurrence& o : events)
            rig.store.WriteAppointment(o.day.year, o.day.month, o.day.day, 0, OccurrenceLine(o));
    }
}
BENCHMARK(ImportAYearDayByDay)->Unit(benchmark::kMillisecond)->Iterations(1);

void AllNotesAsEvents(benchmark::State& state) {
    Rig rig;
    for (auto _ : state)
        benchmark::DoNotOptimize(NotesAsEvents(rig.store));
}
BENCHMARK(AllNotesAsEvents)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dayscape
