// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settings.h"

#include "core/Types.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <climits>

namespace dayscape {
namespace {

using test::MemoryProfile;

// Follows values through a write and a read: an absent key gives its default, and a long value is
// stored whole but cut when read. The default for an absent Mode is "Monthly", whereas a text that
// matches no mode means yearly.
TEST(Settings, DefaultsAndReadSizes) {
    MemoryProfile profile;
    const std::string file = profile.path("Orbe.INI");
    EXPECT_EQ(ReadSetting(profile, file, Setting::Mode), "Monthly");
    EXPECT_EQ(ReadSetting(profile, file, Setting::UsingWallPaper), "0");
    EXPECT_EQ(ReadSetting(profile, file, Setting::X), "0");
    EXPECT_EQ(ReadSetting(profile, file, Setting::ImageDir), "");
    EXPECT_EQ(ReadSetting(profile, file, Setting::Country), "");

    // A 40-character mode is cut to 29 characters before it is interpreted.
    ASSERT_TRUE(WriteSetting(profile, file, Setting::Mode, "MONTHLY" + std::string(33, 'x')));
    // Of the 40 characters, "MONTHLY" and 22 of the 33 x's remain. That is no longer a mode's
    // name, so the next line expects the yearly fallback, not monthly.
    EXPECT_EQ(ReadSetting(profile, file, Setting::Mode).size(), 29u);
    EXPECT_EQ(ModeFromSetting(ReadSetting(profile, file, Setting::Mode)), MODE_YEARLY);
    EXPECT_EQ(profile.value(file, SettingsSection, "Mode").size(), 40u) << "the file keeps it whole";

    const std::string longDir = "/" + std::string(300, 'd');
    ASSERT_TRUE(WriteSetting(profile, file, Setting::ImageDir, longDir));
    // The path has 301 characters; the read keeps the slash and 253 d's.
    EXPECT_EQ(ReadSetting(profile, file, Setting::ImageDir), longDir.substr(0, 254));
    // The log holds each write as file|section|key=value, which shows that the path was passed on
    // uncut.
    EXPECT_EQ(profile.writes().back(), file + "|Pavonet Dayscape|ImageDir=" + longDir);
}

// Pins the key name, default and longest read of each setting in the table. A read returns one
// character less than its read size, so a size of 30 gives 29.
TEST(Settings, EveryKeyHasItsDefaultAndReadSize) {
    struct Case {
        Setting setting;
        const char* key;
        const char* fallback;
        std::size_t longest; // read size - 1
    };
    const Case cases[] = {
        {Setting::Country, "Country", "", 29},
        {Setting::ImageDir, "ImageDir", "", 254},
        {Setting::Mode, "Mode", "Monthly", 29},
        {Setting::UsingWallPaper, "UsingWallPaper", "0", 29},
        {Setting::WallpaperCommand, "WallpaperCommand", "", 1023},
        {Setting::X, "X", "0", 29},
        {Setting::Y, "Y", "0", 29},
        {Setting::SyncUrl, "SyncUrl", "", 1023},
    };
    for (const Case& c : cases) {
        MemoryProfile profile;
        const std::string file = profile.path("Orbe.INI");
        EXPECT_EQ(ReadSetting(profile, file, c.setting), c.fallback) << c.key;
        // 2000 characters exceed the largest limit, 1023, so each row is really cut. The
        // lower-case section name also checks that reading ignores case there.
        profile.writePrivate("pavonet dayscape", c.key, std::string(2000, '7'), file);
        EXPECT_EQ(ReadSetting(profile, file, c.setting), std::string(c.longest, '7')) << c.key;
        WriteSetting(profile, file, c.setting, "v");
        // The write must use the section's proper spelling even though the value was stored under
        // the lower-case one.
        EXPECT_EQ(profile.writes().back(), file + "|Pavonet Dayscape|" + c.key + "=v");
    }
}

// Reads the number a text begins with, after blanks and an optional sign, and gives 0 when there
// is none; "- 5" fails because a blank follows the sign. Fractions round to the nearest integer
// with halves going to the even one: 2.5 gives 2, 3.5 gives 4 and 2.51 gives 3. Values beyond int
// stop at INT_MAX or INT_MIN.
TEST(Settings, NumberAtStart) {
    const std::pair<const char*, int> cases[] = {
        {"", 0},
        {"abc", 0},
        {"1935", 1935},
        {"-120", -120},
        {"  42px", 42},
        {"\t+7", 7},
        {"2", 2},
        {"-1", -1},
        {"0", 0},
        {"- 5", 0},
        {"2.5", 2},
        {"3.5", 4},
        {"2.51", 3},
        {"2.4999", 2},
        {"-2.5", -2},
        {"-2.6", -3},
        {".6", 1},
        {"-0.5", 0},
        {"1.", 1},
        {"12abc34", 12},
        {"99999999999999999999", INT_MAX},
        {"-99999999999999999999", INT_MIN},
        {"2147483647.5", INT_MAX},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(NumberAtStart(text), expected) << '"' << text << '"';
}

// Mode names match without regard to case but must match whole: the leading blank in " WEEKLY"
// makes it yearly, as does any unknown or empty text.
TEST(Settings, ModeFlagAndNumberTexts) {
    const std::pair<const char*, std::string_view> modes[] = {
        {"weekly", MODE_WEEKLY}, {"Monthly", MODE_MONTHLY}, {"MONTHLY", MODE_MONTHLY}, {"", MODE_YEARLY},
        {"Daily", MODE_YEARLY},  {" WEEKLY", MODE_YEARLY},  {"yearly", MODE_YEARLY},
    };
    for (const auto& [text, expected] : modes)
        EXPECT_EQ(ModeFromSetting(text), expected) << text;

    // A flag is -1 for a number other than zero and 0 otherwise. "0.4" is off because it rounds to
    // 0 first, and "on" because it holds no number.
    const std::pair<const char*, int> flags[] = {{"2", -1}, {"-1", -1}, {"0", 0}, {"", 0}, {"on", 0}, {"0.4", 0}};
    for (const auto& [text, expected] : flags)
        EXPECT_EQ(FlagFromSetting(text), expected) << text;

    EXPECT_EQ(NumberText(-1), "-1");
    EXPECT_EQ(NumberText(0), "0");
    EXPECT_EQ(NumberText(1935), "1935");
    // The folder ends in exactly one slash either way, so a file name can be appended directly.
    EXPECT_EQ(SettingsDirFrom("/home/a/.config/dayscape"), "/home/a/.config/dayscape/");
    EXPECT_EQ(SettingsDirFrom("/etc/"), "/etc/");
}

} // namespace
} // namespace dayscape
