// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/LinuxSystemInfo.h"

#include <sys/utsname.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace dayscape {

namespace {

// A file that cannot be opened gives an empty string, which the parsers below turn into 0 or "no
// such field", so no caller needs an error path.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Skips blanks, then stops at the first character that is no digit: "  16384 kB" gives 16384. Text
// without a leading number gives 0, the same as a real zero.
std::uint64_t leadingNumber(std::string_view text) {
    std::uint64_t n = 0;
    std::size_t i = text.find_first_not_of(" \t");
    for (; i != std::string_view::npos && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        n = n * 10 + static_cast<std::uint64_t>(text[i] - '0');
    return n;
}

// The value after "key:" on the first line that starts with key, "" when there is none.
std::string_view field(std::string_view text, std::string_view key) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.starts_with(key)) {
            std::string_view rest = line.substr(key.size());
            const std::size_t colon = rest.find(':');
            // Only blanks may stand between key and colon, so a longer name that merely begins
            // with key is passed over and the search goes on. For "cpu family\t: 6" the rest is
            // "\t: 6" and the result " 6". That result is a view into text, which must outlive it.
            const bool keyAlone = colon != std::string_view::npos &&
                                  rest.substr(0, colon).find_first_not_of(" \t") == std::string_view::npos;
            if (keyAlone)
                return rest.substr(colon + 1);
        }
        start = end + 1;
    }
    return {};
}

// Compares whole words, so "fpu" is not found in "fpu_exception".
bool hasWord(std::string_view list, std::string_view word) {
    std::size_t start = 0;
    while (start < list.size()) {
        start = list.find_first_not_of(" \t", start);
        if (start == std::string_view::npos)
            break;
        std::size_t end = list.find_first_of(" \t", start);
        if (end == std::string_view::npos)
            end = list.size();
        if (list.substr(start, end - start) == word)
            return true;
        start = end;
    }
    return false;
}

bool isX86(std::string_view machine) {
    return machine == "x86_64" || (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86");
}

// s390x is named apart because it is a 64-bit machine without "64" in its name.
bool is64Bit(std::string_view machine) { return machine.find("64") != std::string_view::npos || machine == "s390x"; }

} // namespace

std::uint32_t WinFlagsFor(std::string_view machine, std::string_view cpuinfo) {
    std::uint32_t flags = WF_ENHANCED;
    if (isX86(machine)) {
        // A missing "cpu family" reads as 0, not 3, and so counts as a 486.
        const bool old386 = !is64Bit(machine) && leadingNumber(field(cpuinfo, "cpu family")) == 3;
        flags |= old386 ? WF_CPU386 : WF_CPU486;
        if (hasWord(field(cpuinfo, "flags"), "fpu"))
            flags |= WF_80x87;
    } else {
        flags |= WF_CPU486;
        const std::string_view features = field(cpuinfo, "Features");
        // A 64-bit machine counts as having floating point whatever its feature list says; a
        // 32-bit one must list it.
        if (is64Bit(machine) || hasWord(features, "vfp") || hasWord(features, "fpu"))
            flags |= WF_80x87;
    }
    return flags;
}

int PercentOf(std::uint64_t part, std::uint64_t whole) {
    if (whole == 0)
        return 0;
    // Rounds down, so 3 of 8 gives 37. The cap is applied before the cast, which keeps the result
    // within 0 to 100.
    return static_cast<int>(std::min<std::uint64_t>(100, part * 100 / whole));
}

LinuxSystemInfo::LinuxSystemInfo(std::string procRoot) : m_proc(std::move(procRoot)) {}

SystemReadings LinuxSystemInfo::read() const {
    SystemReadings readings;

    utsname name{};
    // If uname fails, the empty name takes the branch for machines other than x86.
    const std::string machine = uname(&name) == 0 ? name.machine : "";
    readings.winFlags = WinFlagsFor(machine, readFile(m_proc + "cpuinfo"));

    const std::string meminfo = readFile(m_proc + "meminfo");
    const std::uint64_t totalKiB = leadingNumber(field(meminfo, "MemTotal"));
    const std::string_view available = field(meminfo, "MemAvailable");
    // Kernels before 3.14 have no MemAvailable.
    const std::uint64_t availableKiB = leadingNumber(available.empty() ? field(meminfo, "MemFree") : available);
    readings.gdiPercent = PercentOf(availableKiB, totalKiB);
    readings.freeBytes = availableKiB * 1024;

    // The fourth field of loadavg is "running/existing" scheduling entities.
    const std::string loadavg = readFile(m_proc + "loadavg");
    const std::size_t slash = loadavg.find('/');
    const std::uint64_t tasks =
        slash == std::string::npos ? 0 : leadingNumber(std::string_view(loadavg).substr(slash + 1));
    const std::uint64_t threadsMax = leadingNumber(readFile(m_proc + "sys/kernel/threads-max"));
    const std::uint64_t pidMax = leadingNumber(readFile(m_proc + "sys/kernel/pid_max"));
    // Whichever limit is lower is reached first. A 0 here means that at least one could not be
    // read, so the larger value picks the other; with both at 0, PercentOf gives 0.
    std::uint64_t slots = std::min(threadsMax, pidMax);
    if (slots == 0)
        slots = std::max(threadsMax, pidMax);
    // The share still free: 800 tasks of 32000 slots give 97. The test comes first because the
    // unsigned subtraction would wrap round to a huge number when tasks exceed slots.
    readings.userPercent = tasks > slots ? 0 : PercentOf(slots - tasks, slots);
    return readings;
}

} // namespace dayscape
