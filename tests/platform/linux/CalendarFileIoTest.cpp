// SPDX-License-Identifier: GPL-3.0-or-later
// The file writes and reads of the calendar commands: a regular target replaced whole, what is no
// regular file written or read in place, a limit on what is read, and the system's reason for every
// failure.
#include "platform/linux/BoundedRead.h"
#include "platform/linux/OutputFile.h"
#include "support/Fakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace dayscape {
namespace {

using test::TempDir;
using ::testing::HasSubstr;

bool writeAll(OutputFile& out, std::string_view first, std::string_view second) {
    return out.open() && out.write(first) && out.write(second) && out.commit();
}

std::vector<std::string> namesIn(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A regular file, new or old, through a link or not, is replaced whole and keeps its mode; the link
// stays a link and no temporary file is left beside it.
TEST(OutputFile, ReplacesARegularTargetWholeKeepingItsModeAndLinks) {
    TempDir dir;
    const std::string old = dir.write("old.ics", "old calendar");
    ::chmod(old.c_str(), 0640);
    std::filesystem::create_symlink(old, dir.path() / "link.ics");
    for (const char* name : {"new.ics", "old.ics", "link.ics"}) {
        OutputFile out(dir.str() + name);
        ASSERT_TRUE(writeAll(out, "BEGIN:VCALENDAR\r\n", std::string(100000, 'x'))) << name << ": " << out.error();
        EXPECT_EQ(dir.read(name), "BEGIN:VCALENDAR\r\n" + std::string(100000, 'x')) << name;
    }
    struct stat status {};
    ASSERT_EQ(::stat(old.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.ics"));
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"link.ics", "new.ics", "old.ics"}));
}

// A write that is never committed, or a target that cannot be written, leaves the old file as it
// was, no temporary file, and the system's reason.
TEST(OutputFile, AFailureLeavesTheOldFileAndSaysWhy) {
    TempDir dir;
    dir.write("kept.ics", "old calendar");
    {
        OutputFile out(dir.str() + "kept.ics");
        ASSERT_TRUE(out.open());
        ASSERT_TRUE(out.write("half of a calendar"));
    }
    EXPECT_EQ(dir.read("kept.ics"), "old calendar");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"kept.ics"});

    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {dir.str(), "Is a directory"},
        {dir.str() + "no/such/folder/x.ics", "No such file or directory"},
    };
    for (const auto& c : cases) {
        OutputFile out(c.path);
        EXPECT_FALSE(writeAll(out, "a", "b")) << c.path;
        EXPECT_THAT(out.error(), HasSubstr(c.says)) << c.path;
    }
}

// What is no regular file is written in place: a pipe gets the bytes as they come, and a full device
// says so. The device is a node of /dev/full's numbers in the test's folder (made where the test may
// make one), so that a rename over it could never replace the system's own.
TEST(OutputFile, WritesAPipeOrADeviceInPlace) {
    TempDir dir;
    const std::string pipe = dir.str() + "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] {
        std::ifstream in(pipe, std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(in), {});
    });
    OutputFile out(pipe);
    EXPECT_TRUE(writeAll(out, "to ", "the pipe")) << out.error();
    reader.join();
    EXPECT_EQ(received, "to the pipe");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"pipe"});

    const std::string full = dir.str() + "full";
    if (::mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0)
        GTEST_SKIP() << "no device node can be made here";
    OutputFile device(full);
    EXPECT_FALSE(writeAll(device, "a", std::string(200000, 'x')));
    EXPECT_EQ(device.error(), "No space left on device");
    struct stat status {};
    ASSERT_EQ(::stat(full.c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// A file, a pipe or a device is read up to the limit and refused beyond it, without reading on.
TEST(ReadAtMost, ReadsUpToTheLimitAndRefusesMore) {
    TempDir dir;
    const std::string small = dir.write("small.ics", "BEGIN:VCALENDAR");
    const std::string large = dir.write("large.ics", std::string(1001, 'x'));
    std::string error;
    EXPECT_EQ(ReadAtMost(small, 1000, error), "BEGIN:VCALENDAR");
    EXPECT_FALSE(ReadAtMost(large, 1000, error));
    EXPECT_THAT(error, HasSubstr("more than"));
    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {"/dev/zero", "more than 65536 bytes"},
        {dir.str(), "Is a directory"},
        {dir.str() + "missing.ics", "No such file or directory"},
    };
    for (const auto& c : cases) {
        error.clear();
        EXPECT_FALSE(ReadAtMost(c.path, 1 << 16, error)) << c.path;
        EXPECT_THAT(error, HasSubstr(c.says)) << c.path;
    }
}

} // namespace
} // namespace dayscape
