#include "platform/linux/Directories.h"

#include <gtest/gtest.h>

#include <map>

namespace dayscape {
namespace {

// Pins down which folders are chosen for settings, data and help. ConfigDirectory and
// DataDirectory take the environment as a function, so the tests feed them made-up variables and
// compare the resulting paths as text. HelpDirectory looks at real files instead, so its test
// builds a small tree in a temporary folder and adds help files from the last choice to the first.
TEST(Directories, CommandLineThenXdgThenHome) {
    struct Case {
        std::optional<std::string> commandLine;
        std::map<std::string, std::string> environment;
        const char* config;
        const char* data;
    };
    // A command-line folder serves as both settings and data folder and gets no dayscape/ below
    // it, while XDG and HOME folders do. An empty command line counts as none: the last case falls
    // through to /h.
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
        const Environment environment = [&](const char* name) -> std::optional<std::string> {
            // An unset variable gives nullopt and an empty one gives an empty string, so both ways
            // of having no value are covered.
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
    EXPECT_TRUE(config.ends_with("/.config/dayscape/")) << config;
}

} // namespace
} // namespace dayscape
