// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The about box's readings taken from the running Linux system.
//
// How each figure is measured:
// - processor class: every 64-bit processor, and any 32-bit one newer than a 386, counts as 486-class;
// - maths coprocessor: the "fpu" flag of /proc/cpuinfo on x86, always present on other 64-bit
//   processors, the "vfp"/"fpu" features on other 32-bit ones;
// - enhanced mode: always, Linux runs in protected (or 64-bit) mode;
// - GDI percentage: the share of memory still available, MemAvailable / MemTotal of /proc/meminfo;
// - USER percentage: the share of task slots still free, threads in use (/proc/loadavg) against the
//   smaller of /proc/sys/kernel/threads-max and /proc/sys/kernel/pid_max;
// - free memory: MemAvailable in bytes.
// A file that cannot be read gives 0 for its figures; nothing is reported.

#include "platform/SystemInfo.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace dayscape {

class LinuxSystemInfo final : public SystemInfo {
public:
    // procRoot is where the proc file system is mounted, ending in "/"; tests use a fixture folder.
    explicit LinuxSystemInfo(std::string procRoot = "/proc/");
    SystemReadings read() const override;

private:
    std::string m_proc;
};

// The flag word for a machine name as uname(2) gives it ("x86_64", "i686", "aarch64", ...) and the
// text of /proc/cpuinfo.
std::uint32_t WinFlagsFor(std::string_view machine, std::string_view cpuinfo);
// Percentage 0..100 of part in whole, rounded down; 0 when whole is 0.
int PercentOf(std::uint64_t part, std::uint64_t whole);

} // namespace dayscape
