// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/LinuxSystemInfo.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <string>

namespace dayscape {
namespace {

// WinFlagsFor gets the machine name and the cpuinfo text as arguments, so processors other than
// the one running the test can be checked.
TEST(LinuxSystemInfoTest, FlagsByProcessor) {
    const std::string modern = "processor\t: 0\ncpu family\t: 25\nfpu\t\t: yes\nflags\t\t: fpu vme de pse tsc\n";
    const std::string noFpu = "processor\t: 0\ncpu family\t: 4\nflags\t\t: vme de pse\n";
    const std::string i386 = "processor\t: 0\ncpu family\t: 3\nflags\t\t: fpu\n";
    const std::string arm = "processor\t: 0\nFeatures\t: half thumb fastmult vfp edsp\n";
    struct Case {
        const char* machine;
        // A row may give a literal: the temporary string bound here lives as long as the array,
        // because the rows are initialised in braces. A constructor in Case would end that and
        // leave the reference dangling.
        const std::string& cpuinfo;
        std::uint32_t flags;
    };
    // On x86 the coprocessor bit follows the fpu flag, on 32-bit ARM it follows vfp, and aarch64
    // has it even without any text. An unknown machine counts as a 486 without one.
    const Case cases[] = {
        {"x86_64", modern, WF_CPU486 | WF_80x87 | WF_ENHANCED},
        {"x86_64", noFpu, WF_CPU486 | WF_ENHANCED},
        {"i686", noFpu, WF_CPU486 | WF_ENHANCED},
        {"i386", i386, WF_CPU386 | WF_80x87 | WF_ENHANCED},
        {"aarch64", "", WF_CPU486 | WF_80x87 | WF_ENHANCED},
        {"armv7l", arm, WF_CPU486 | WF_80x87 | WF_ENHANCED},
        {"armv5tel", "Features\t: swp half thumb\n", WF_CPU486 | WF_ENHANCED},
        {"", "", WF_CPU486 | WF_ENHANCED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WinFlagsFor(c.machine, c.cpuinfo), c.flags) << c.machine;
}

TEST(LinuxSystemInfoTest, ReadsFiguresFromTheProcFiles) {
    test::TempDir proc;
    std::filesystem::create_directories(proc.path() / "sys/kernel");
    // MemFree and Buffers are there as wrong answers: the expected figures come from MemAvailable.
    proc.write("meminfo", "MemTotal:       16000000 kB\nMemFree:         1000000 kB\n"
                          "MemAvailable:    6291456 kB\nBuffers:           1 kB\n");
    proc.write("loadavg", "0.50 0.40 0.30 2/2500 12345\n");
    proc.write("sys/kernel/threads-max", "100000\n");
    // The lower of the two limits decides: 2500 of 10000 leaves 75 percent, while 2500 of 100000
    // would leave about 97.
    proc.write("sys/kernel/pid_max", "10000\n");
    const SystemReadings r = LinuxSystemInfo(proc.str()).read();
    EXPECT_EQ(r.freeBytes, 6291456ull * 1024); // 6 GiB: beyond what 32 bits hold
    EXPECT_EQ(r.gdiPercent, 39);               // 6291456 / 16000000
    EXPECT_EQ(r.userPercent, 75);              // 2500 of the 10000 pids in use
    EXPECT_TRUE(r.winFlags & WF_ENHANCED);
}

TEST(LinuxSystemInfoTest, MissingFilesGiveZeros) {
    test::TempDir proc;
    // Without totals there is nothing to divide by, and the percentages must come out as 0, not as
    // 100.
    const SystemReadings r = LinuxSystemInfo(proc.str()).read();
    EXPECT_EQ(r.freeBytes, 0u);
    EXPECT_EQ(r.gdiPercent, 0);
    EXPECT_EQ(r.userPercent, 0);
}

TEST(LinuxSystemInfoTest, RealReadingsAreInRange) {
    // The figures belong to the machine running the test, so just their ranges can be checked.
    const SystemReadings r = LinuxSystemInfo().read();
    EXPECT_TRUE(r.winFlags & (WF_CPU286 | WF_CPU386 | WF_CPU486));
    EXPECT_TRUE(r.winFlags & WF_ENHANCED);
    EXPECT_GE(r.gdiPercent, 0);
    EXPECT_LE(r.gdiPercent, 100);
    EXPECT_GE(r.userPercent, 0);
    EXPECT_LE(r.userPercent, 100);
    EXPECT_GT(r.freeBytes, 0u);
    // The kernel gives memory in units of 1024 bytes, so a remainder would point to a wrong
    // conversion.
    EXPECT_EQ(r.freeBytes % 1024, 0u);
}

} // namespace
} // namespace dayscape
