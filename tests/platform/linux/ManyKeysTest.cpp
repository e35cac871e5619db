// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/IniFile.h"
#include "platform/linux/IniProfile.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

namespace dayscape {
namespace {

using test::TempDir;
using Values = std::vector<std::pair<std::string, std::string>>;

// The one-key edit, applied key by key: what the many-key edit must give in one pass.
std::optional<std::string> oneByOne(const std::string& bytes, std::string_view section, const Values& values) {
    std::string current = bytes;
    bool changed = false;
    for (const auto& [key, value] : values) {
        if (auto next = IniFile(current).withValue(section, key, value)) {
            current = std::move(*next);
            changed = true;
        }
    }
    return changed ? std::optional(current) : std::nullopt;
}

TEST(IniFileWithValues, GivesWhatOneKeyAtATimeGives) {
    const Values mixed{
        {"19960307", "2/Dentist"}, {"19960308", "1/New"}, {"19960306", "0/"}, {"19960309", "4/Also new"}};
    const struct {
        const char* name;
        std::string bytes;
        Values values;
    } cases[] = {
        {"replace and add, LF", "[Rendez Vous]\n19960307=1/Old\n19960306=3/x\n[Other]\nk=v\n", mixed},
        {"replace and add, CRLF", "; notes\r\n[rendez vous]\r\n19960307=1/Old\r\n\r\n[Other]\r\nk=v\r\n", mixed},
        {"last line without a line end", "[Rendez Vous]\n19960307=1/Old", mixed},
        {"no such section", "[Pavonet Dayscape]\nMode=WEEKLY", mixed},
        {"empty file", "", mixed},
        {"byte order mark only", "\xEF\xBB\xBF", mixed},
        {"the first of two sections of the name", "[Rendez Vous]\na=1\n[X]\n[Rendez Vous]\n19960307=9/second\n", mixed},
        {"a key given twice takes its last value", "[Rendez Vous]\n", {{"a", "1"}, {"b", "2"}, {"A", "3"}}},
        {"line breaks in a value stay on one line", "[Rendez Vous]\n", {{"a", "x\ny\rz"}}},
        {"nothing to change", "[Rendez Vous]\na=1\nb=2\n", {{"a", "1"}, {"B", "2"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniFile(c.bytes).withValues("Rendez Vous", c.values), oneByOne(c.bytes, "Rendez Vous", c.values))
            << c.name;
}

// A file as large as years of notes: the index grows many times over while it is filled, and the
// same rules must hold. A repeat of each name comes later on, then a later section of the same name,
// and one Windows-1252 byte at the very end.
TEST(IniFileLarge, FirstSectionAndKeyWinAndTheEncodingIsTheWholeFiles) {
    constexpr int Keys = 300'000;
    std::string bytes = "[Rendez Vous]\n";
    for (int i = 0; i < Keys; ++i)
        bytes += "k" + std::to_string(i) + "=first " + std::to_string(i) + ", a note of some length\n";
    for (int i = 0; i < Keys; i += 7)
        bytes += "K" + std::to_string(i) + "=repeat\n";
    bytes += "[rendez vous]\nlater=ignored\n[Other]\nk0=other\ncaf\xE9=\xE9\n";
    const IniFile file(bytes);

    EXPECT_EQ(file.encoding(), IniFile::Encoding::Windows1252);
    for (int i : {0, 1, 7, 4096, 149'999, Keys - 1})
        EXPECT_EQ(file.value("RENDEZ VOUS", "k" + std::to_string(i)),
                  "first " + std::to_string(i) + ", a note of some length")
            << i;
    EXPECT_EQ(file.value("Rendez Vous", "later"), std::nullopt);
    EXPECT_EQ(file.value("Other", "k0"), "other");
    EXPECT_EQ(file.value("Other", "caf\xC3\xA9"), std::nullopt) << "names are matched as stored";
    EXPECT_EQ(file.value("Other", "caf\xE9"), "\xC3\xA9");
    EXPECT_EQ(file.keyNames("Rendez Vous").size(), std::size_t{Keys});
}

// A save's new version keeps the old index, moved by the edit, where the edit only replaces values
// or adds keys after every key: it must read, and be edited again, as a parse of its bytes is.
TEST(IniFileEdit, TheMovedIndexReadsAndEditsAsAParse) {
    const struct {
        const char* what;
        std::string bytes;
        std::vector<IniFile::Change> changes;
    } cases[] = {
        {"a value in the middle grows", "[A]\r\nk=1\r\n[B]\r\nk=2\r\nj=3\r\n[C]\r\nk=4\r\n", {{"B", "k", "twenty"}}},
        {"values shrink and grow in several sections",
         "[A]\nk=long value\n[B]\nk=\n[a]\nk=x\n[C]\nk=4\n",
         {{"A", "k", ""}, {"B", "k", "filled"}, {"C", "k", "4444"}}},
        {"a new day at the end of the notes",
         "[P]\r\nMode=WEEKLY\r\n[Rendez Vous]\r\n19960307=2/a\r\n",
         {{"Rendez Vous", "19960308", "1/b"}, {"Rendez Vous", "19960307", "2/changed"}}},
        {"a key after a last line without a line end", "[S]\nk=1", {{"S", "j", "2"}, {"S", "i", "3"}}},
        {"a key under a header that runs to the end", "[S", {{"S", "k", "1"}}},
        {"a key into an empty section after the keys", "[A]\nk=1\n[B]\n", {{"B", "k", "2"}}},
        {"a Windows-1252 file that becomes UTF-8", "[S]\nk=caf\xE9\nj=1\n", {{"S", "k", "plain"}}},
    };
    for (const auto& c : cases) {
        const std::optional<IniFile> edited = IniFile(c.bytes).withChanges(c.changes);
        ASSERT_TRUE(edited) << c.what;
        const IniFile parsed{std::string(edited->bytes())};
        EXPECT_EQ(edited->encoding(), parsed.encoding()) << c.what;
        for (const char* section : {"A", "B", "C", "S", "P", "Rendez Vous"}) {
            EXPECT_EQ(edited->entries(section), parsed.entries(section)) << c.what << " " << section;
            for (const char* key : {"k", "j", "i", "new", "19960309"})
                EXPECT_EQ(edited->withValue(section, key, "again"), parsed.withValue(section, key, "again"))
                    << c.what << " " << section << " " << key;
        }
    }
}

ino_t inodeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// Many notes as one change of the real file: one replace, or none when a name cannot be stored.
TEST(WritePrivateAll, AllInOneReplaceOrNothing) {
    TempDir dir;
    IniProfileService profile(dir.str());
    const std::string file = dir.write("Orbe.INI", "[Rendez Vous]\n19960307=1/Old\n");
    const ProfileEntry two[] = {{"Rendez Vous", "19960307", "2/New"}, {"Rendez Vous", "19960308", "3/Added"}};
    ASSERT_TRUE(profile.writePrivateAll(two, "Orbe.INI"));
    EXPECT_EQ(dir.read("Orbe.INI"), "[Rendez Vous]\n19960307=2/New\n19960308=3/Added\n");
    EXPECT_EQ(profile.readPrivate("Rendez Vous", "19960308", "", 255, "Orbe.INI"), "3/Added");

    const ino_t before = inodeOf(file);
    const ProfileEntry oneBadName[] = {{"Rendez Vous", "19960309", "1/fine"}, {"Rendez Vous", "bad=key", "x"}};
    EXPECT_FALSE(profile.writePrivateAll(oneBadName, "Orbe.INI"));
    EXPECT_EQ(dir.read("Orbe.INI"), "[Rendez Vous]\n19960307=2/New\n19960308=3/Added\n");
    const ProfileEntry unchanged[] = {{"Rendez Vous", "19960307", "2/New"}};
    EXPECT_TRUE(profile.writePrivateAll(unchanged, "Orbe.INI"));
    EXPECT_EQ(inodeOf(file), before) << "an unchanged file is not replaced";
}

} // namespace
} // namespace dayscape
