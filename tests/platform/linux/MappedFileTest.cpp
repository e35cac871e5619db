// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/MappedFile.h"
#include "platform/linux/IniFile.h"
#include "platform/linux/IniProfile.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace dayscape {
namespace {

using test::TempDir;

// Another program that cuts the settings file short and writes it again in place: the pages of the
// old version past the new end read as zeros, where the kernel would otherwise stop the program.
TEST(MappedFile, AFileCutShortMeanwhileReadsAsZerosPastItsNewEnd) {
    TempDir dir;
    const std::string path = dir.write("Orbe.INI", "[S]\nk=1\n" + std::string(3 * 4096, 'x') + "\nlast=2\n");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::shared_ptr<const IniFile> file = IniFile::read(fd, 8 + 3 * 4096 + 8);
    ::close(fd);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->value("S", "last"), "2");

    ASSERT_EQ(::truncate(path.c_str(), 4), 0);
    const std::string_view bytes = file->bytes();
    EXPECT_EQ(bytes.substr(0, 4), "[S]\n");
    EXPECT_EQ(bytes.find_first_not_of('\0', 4096), std::string_view::npos) << "no page past the end is read";
    EXPECT_EQ(file->value("S", "last"), std::nullopt);

    // The service takes the changed file for what it now is.
    IniProfileService profile(dir.str());
    EXPECT_EQ(profile.readPrivate("S", "k", "none", 255, "Orbe.INI"), "none");
    EXPECT_TRUE(profile.writePrivate("S", "k", "3", "Orbe.INI"));
    EXPECT_EQ(dir.read("Orbe.INI"), "[S]\nk=3\n");
}

} // namespace
} // namespace dayscape
