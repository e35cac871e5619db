// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the profile service on settings files of 1,000 to 1,000,000 appointments: the parse
// at start, a monthly redraw's 31 reads, one saved note, the quit's four settings, and for scale the
// write, fsync and rename of a file of the same size in the same folder, which a save cannot beat.

#include "bench/BenchSupport.h"
#include "platform/linux/IniFile.h"
#include "platform/linux/IniProfile.h"
#include "support/Fakes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace dayscape {
namespace {

std::string settingsFile(int notes) {
    return bench::SettingsWithManyNotes("Mode=MONTHLY\r\nX=1935\r\nY=120\r\nUsingWallPaper=0\r\n", notes);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int notes : {1'000, 10'000, 100'000, 1'000'000})
        b->Arg(notes);
}

// The time per note, which stays flat when the parse is linear and keeps to the cache.
void perNote(benchmark::State& state) {
    state.counters["ns/note"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ParseNotes(benchmark::State& state) {
    const std::string bytes = settingsFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::string copy = bytes;
        state.ResumeTiming();
        IniFile parsed(std::move(copy));
        benchmark::DoNotOptimize(parsed);
    }
    perNote(state);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
// Wall time: a large file's index is filled on several threads.
BENCHMARK(ParseNotes)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

// What start-up pays: the file read from disk and parsed by the first read.
void FirstRead(benchmark::State& state) {
    test::TempDir dir;
    dir.write("Orbe.INI", settingsFile(static_cast<int>(state.range(0))));
    const std::string file = dir.str() + "Orbe.INI";
    for (auto _ : state) {
        IniProfileService profile(dir.str());
        benchmark::DoNotOptimize(profile.readPrivate("Rendez Vous", "19000101", "", 255, file));
    }
    perNote(state);
}
BENCHMARK(FirstRead)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

void MonthlyRedrawReads(benchmark::State& state) {
    test::TempDir dir;
    dir.write("Orbe.INI", settingsFile(static_cast<int>(state.range(0))));
    IniProfileService profile(dir.str());
    const std::string file = dir.str() + "Orbe.INI";
    profile.readPrivate("Rendez Vous", "19000101", "", 255, file); // the first read parses the file
    for (auto _ : state) {
        for (int day = 1; day <= 31; ++day) {
            char key[24]; // room for any int, which is all the compiler can tell at -O1
            std::snprintf(key, sizeof key, "190103%02d", day);
            benchmark::DoNotOptimize(profile.readPrivate("Rendez Vous", key, "", 255, file));
        }
    }
}
BENCHMARK(MonthlyRedrawReads)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void SaveOneNote(benchmark::State& state) {
    test::TempDir dir;
    dir.write("Orbe.INI", settingsFile(static_cast<int>(state.range(0))));
    IniProfileService profile(dir.str());
    const std::string file = dir.str() + "Orbe.INI";
    profile.readPrivate("Rendez Vous", "19000101", "", 255, file);
    int n = 0;
    for (auto _ : state)
        profile.writePrivate("Rendez Vous", "19000315", "2/Note " + std::to_string(++n), file);
}
BENCHMARK(SaveOneNote)->Apply(sizes)->Unit(benchmark::kMillisecond);

// A save of the value the file already holds: it should cost about a lookup.
void SaveUnchangedNote(benchmark::State& state) {
    test::TempDir dir;
    dir.write("Orbe.INI", settingsFile(static_cast<int>(state.range(0))));
    IniProfileService profile(dir.str());
    const std::string file = dir.str() + "Orbe.INI";
    profile.writePrivate("Rendez Vous", "19000315", "2/Same note", file);
    for (auto _ : state)
        profile.writePrivate("Rendez Vous", "19000315", "2/Same note", file);
}
BENCHMARK(SaveUnchangedNote)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The quit's four settings, each one changed, in the one write the quit makes.
void QuitSettings(benchmark::State& state) {
    test::TempDir dir;
    dir.write("Orbe.INI", settingsFile(static_cast<int>(state.range(0))));
    IniProfileService profile(dir.str());
    const std::string file = dir.str() + "Orbe.INI";
    profile.readPrivate("Pavonet Dayscape", "Mode", "", 30, file);
    int n = 0;
    for (auto _ : state) {
        const std::string x = std::to_string(++n);
        const ProfileEntry quit[] = {
            {"Pavonet Dayscape", "UsingWallPaper", n % 2 ? "-1" : "0"},
            {"Pavonet Dayscape", "Mode", n % 2 ? "WEEKLY" : "MONTHLY"},
            {"Pavonet Dayscape", "X", x},
            {"Pavonet Dayscape", "Y", x},
        };
        profile.writePrivateAll(quit, file);
    }
}
BENCHMARK(QuitSettings)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The floor of any safe save, as a script makes it: the file's bytes written to a new file in the
// same folder, flushed to disk and renamed over the old one.
void WriteFsyncAndRenameSameSize(benchmark::State& state) {
    test::TempDir dir;
    const std::string bytes = settingsFile(static_cast<int>(state.range(0)));
    const std::string path = dir.str() + "copy";
    const std::string temporary = dir.str() + ".copy~";
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
            state.SkipWithError("cannot write the copy");
            break;
        }
    }
}
BENCHMARK(WriteFsyncAndRenameSameSize)->Apply(sizes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dayscape
