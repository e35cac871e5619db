// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the views and the store on a settings file holding 100,000 appointments: one monthly
// redraw (ClearCal then DrawCal, 31 reads of the store), one saved note, and for comparison the
// redraw on an empty profile, which is the cost of the control lookups alone.

#include "appointments/AppointmentStore.h"
#include "bench/BenchSupport.h"
#include "calendar/DrawCal.h"
#include "core/MainWindowLayout.h"
#include "core/Types.h"
#include "platform/linux/IniProfile.h"
#include "support/Fakes.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace dayscape {
namespace {

std::string settingsWithManyNotes() { return bench::SettingsWithManyNotes("Mode=MONTHLY\r\n"); }

struct Window {
    explicit Window(ProfileService& profile, const std::string& dir, std::string_view mode) : store(profile, state) {
        state.SettingsDir = dir;
        state.LanguageCode = 44;
        state.ViewMode = std::string(mode);
        state.ShownMonth = 3;
        state.ShownYear = 1950;
    }
    void redraw() {
        ClearCal(view);
        DrawCal(view, state.ShownMonth, state.ShownYear);
    }
    ControlModel model{MainWindowLayout()};
    MainState state;
    AppointmentStore store;
    test::FakeClock clock{{1950, 3, 15}};
    ViewContext view{model, state, store, clock};
};

void redrawOnBigFile(benchmark::State& bench, std::string_view mode) {
    test::TempDir dir;
    dir.write("Orbe.INI", settingsWithManyNotes());
    IniProfileService profile(dir.str());
    Window window(profile, dir.str(), mode);
    window.redraw(); // the first read parses the file
    for (auto _ : bench)
        window.redraw();
}

void MonthlyRedrawBigFile(benchmark::State& bench) { redrawOnBigFile(bench, MODE_MONTHLY); }
BENCHMARK(MonthlyRedrawBigFile)->Unit(benchmark::kMicrosecond);

void WeeklyRedrawBigFile(benchmark::State& bench) { redrawOnBigFile(bench, MODE_WEEKLY); }
BENCHMARK(WeeklyRedrawBigFile)->Unit(benchmark::kMicrosecond);

void MonthlyRedrawControlsOnly(benchmark::State& bench) {
    test::MemoryProfile profile;
    Window window(profile, profile.dir, MODE_MONTHLY);
    for (auto _ : bench)
        window.redraw();
}
BENCHMARK(MonthlyRedrawControlsOnly)->Unit(benchmark::kMicrosecond);

// What every repaint of the yearly view costs once it is drawn.
void YearlyRepaint(benchmark::State& bench) {
    test::MemoryProfile profile;
    Window window(profile, profile.dir, MODE_YEARLY);
    window.redraw();
    for (auto _ : bench)
        DrawCal(window.view, window.state.ShownMonth, window.state.ShownYear);
}
BENCHMARK(YearlyRepaint)->Unit(benchmark::kMicrosecond);

// A note saved as the editor saves it, on a file of 100,000 and 1,000,000 notes, the day's redraw
// after it included: to be set beside the profile benchmark's WriteFsyncAndRenameSameSize, a script's
// safe write of the same bytes.
void SaveNoteBigFile(benchmark::State& bench) {
    test::TempDir dir;
    dir.write("Orbe.INI", bench::SettingsWithManyNotes("Mode=MONTHLY\r\n", static_cast<int>(bench.range(0))));
    IniProfileService profile(dir.str());
    Window window(profile, dir.str(), MODE_MONTHLY);
    window.redraw();
    int round = 0;
    for (auto _ : bench) {
        // A different text each time, so that every save really writes the file.
        window.store.WriteAppointment(1950, 3, 15, 2, "Dentist " + std::to_string(++round));
        window.redraw();
    }
}
BENCHMARK(SaveNoteBigFile)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dayscape
