// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/Directories.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string_view>

namespace dayscape {
namespace {

// Checks which folders are chosen for settings, data and help. The settings and data tests pass a
// command line value and a lambda standing in for the environment, so the variables of the process
// running the tests are not consulted through it. The help test instead builds a real folder tree
// and adds help files from the last resort up to the first choice, so its steps depend on their
// order.
TEST(Directories, CommandLineThenXdgThenHome) {
    struct Case {
        // No value means the option was not given; the last case expects an empty string to fall
        // through to HOME in the same way.
        std::optional<std::string> commandLine;
        std::map<std::string, std::string> environment;
        const char* config;
        const char* data;
    };
    const Case cases[] = {
        {"/opt/conf", {{"XDG_CONFIG_HOME", "/x"}, {"HOME", "/home/a"}}, "/opt/conf/", "/opt/conf/"},
        {"/opt/conf/", {}, "/opt/conf/", "/opt/conf/"},
        {std::nullopt,
         {{"XDG_CONFIG_HOME", "/xc"}, {"XDG_DATA_HOME", "/xd/"}, {"HOME", "/home/a"}},
         "/xc/dayscape/",
         "/xd/dayscape/"},
        {std::nullopt, {{"HOME", "/home/a"}}, "/home/a/.config/dayscape/", "/home/a/.local/share/dayscape/"},
        // Empty and relative XDG values do not count.
        {std::nullopt,
         {{"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", "rel"}, {"HOME", "/home/a/"}},
         "/home/a/.config/dayscape/",
         "/home/a/.local/share/dayscape/"},
        {"", {{"HOME", "/h"}}, "/h/.config/dayscape/", "/h/.local/share/dayscape/"},
    };
    for (const Case& c : cases) {
        // A name missing from the map gives nullopt, while one mapped to "" gives an empty string,
        // so unset and empty variables stay distinct cases.
        const Environment environment = [&](const char* name) -> std::optional<std::string> {
            auto found = c.environment.find(name);
            return found == c.environment.end() ? std::nullopt : std::optional(found->second);
        };
        EXPECT_EQ(ConfigDirectory(c.commandLine, environment), c.config);
        EXPECT_EQ(DataDirectory(c.commandLine, environment), c.data);
    }
}

TEST(Directories, WithoutHomeStillAFolder) {
    const Environment empty = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    const std::string config = ConfigDirectory(std::nullopt, empty);
    // Only the ending and the leading slash are checked, because without HOME the start of the
    // path is not fixed by the test.
    EXPECT_TRUE(config.ends_with("/.config/dayscape/")) << config;
    EXPECT_EQ(config.front(), '/') << config;
}

// The folders end up in the settings file (ImageDir), which must mean the same from any folder.
TEST(Directories, RelativeFoldersAreMadeAbsoluteAtStart) {
    const std::string here = std::filesystem::current_path().string();
    struct Case {
        const char* given;
        std::string expected;
    };
    // "." parts and doubled slashes drop out of a relative path, so "rel/./a//b" becomes
    // "/rel/a/b/" under the current folder, but ".." stays. An absolute path keeps even its "."
    // and only gains the final slash.
    const Case cases[] = {
        {"rel/cfg", here + "/rel/cfg/"}, {"./rel/", here + "/rel/"}, {"rel/./a//b", here + "/rel/a/b/"},
        {"../up", here + "/../up/"},     {".", here + "/"},          {"/abs/./kept", "/abs/./kept/"},
    };
    // Answers every name, the XDG ones included, so a pass also shows that the command line value
    // wins.
    const Environment home = [](const char*) -> std::optional<std::string> { return "/home/a"; };
    for (const Case& c : cases) {
        EXPECT_EQ(ConfigDirectory(std::string(c.given), home), c.expected) << c.given;
        EXPECT_EQ(DataDirectory(std::string(c.given), home), c.expected) << c.given;
    }
    const Environment relativeHome = [](const char* name) -> std::optional<std::string> {
        return std::string_view(name) == "HOME" ? std::optional<std::string>("h") : std::nullopt;
    };
    // A relative HOME is resolved against the current folder, unlike a relative XDG value, which
    // is ignored.
    EXPECT_EQ(ConfigDirectory(std::nullopt, relativeHome), here + "/h/.config/dayscape/");
}

// A build tree has the help beside the program; an installed one in share/dayscape beside bin/, under
// whatever prefix it was installed to; the configured folder is the last resort.
TEST(Directories, HelpBesideTheProgramThenInTheInstalledTreeThenConfigured) {
    test::TempDir root;
    const std::string bin = root.str() + "prefix/bin/";
    const std::string share = root.str() + "prefix/share/dayscape/";
    const std::string configured = root.str() + "configured/";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(share);
    std::filesystem::create_directories(configured);
    const std::string help = "Orbe_GB.HLP";

    EXPECT_EQ(HelpDirectory(bin, configured, help), configured) << "found nowhere: the configured folder";
    root.write("configured/" + help, "<html/>");
    EXPECT_EQ(HelpDirectory(bin, configured, help), configured);
    root.write("prefix/share/dayscape/" + help, "<html/>");
    EXPECT_EQ(HelpDirectory(bin, configured, help), share);
    EXPECT_EQ(HelpDirectory(root.str() + "prefix/bin", configured, help), share) << "no trailing slash";
    std::filesystem::create_directories(bin + help); // a folder of that name is no help file
    EXPECT_EQ(HelpDirectory(bin, configured, help), share);
    // The folder has to go first, since a file cannot be written under a name a directory holds.
    std::filesystem::remove(bin + help);
    root.write("prefix/bin/" + help, "<html/>");
    EXPECT_EQ(HelpDirectory(bin, configured, help), bin);
}

} // namespace
} // namespace dayscape
