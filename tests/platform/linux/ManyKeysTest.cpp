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

// A file as large as years of notes is indexed on several threads: the same rules must hold there.
// Its keys fill many regions of the index, with a repeat of each name later on, a later section of
// the same name, and one Windows-1252 byte at the very end, past where any thread splits the work.
TEST(IniFileLarge, FirstSectionAndKeyWinAndTheEncodingIsTheWholeFilesOnEveryThread) {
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

// A large file is split into pieces of whole lines, parsed on threads of their own: cut anywhere, it
// must read and edit as the whole file does. Small files cut into up to eight pieces put a cut at
// every kind of place: inside a CR LF, before a header, in a section that goes on past the cut, in a
// later section of a name already seen.
TEST(IniFilePieces, ReadAndEditAsTheWholeFile) {
    const std::string files[] = {
        "[S]\r\na=1\r\nb=2\r\n[T]\r\na=3\r\n[s]\r\nc=4\r\n[U]\r\nd=5",
        "\xEF\xBB\xBF"
        "a=outside\n[S]\na=1\n\n; note\n[S]\nb=ignored\n[T]\nA=2\na=3\n",
        "[S]\ra=1\r\rb=2\r\n\n\r[T]\r  a = 3 \r\n",
        "[S]\nlong=" + std::string(300, 'x') + "\nafter=1\n  [ T ]  \nk=caf\xE9\n[T]\nk=no\n",
        "no section\nk=v\n",
        "[S]\n",
        "",
    };
    for (const std::string& bytes : files) {
        const IniFile whole(bytes);
        for (std::size_t count = 2; count <= 8; ++count) {
            const IniFile pieces(bytes, IniFile::InPieces{count});
            EXPECT_EQ(pieces.encoding(), whole.encoding()) << bytes;
            EXPECT_EQ(pieces.inUtf8(), whole.inUtf8()) << bytes;
            for (const char* section : {"S", "T", "U"}) {
                EXPECT_EQ(pieces.keyNames(section), whole.keyNames(section)) << bytes << count;
                for (const char* key : {"a", "b", "c", "d", "k", "long", "after"})
                    EXPECT_EQ(pieces.value(section, key), whole.value(section, key)) << bytes << count << key;
                EXPECT_EQ(pieces.withValue(section, "a", "new"), whole.withValue(section, "a", "new")) << bytes;
                EXPECT_EQ(pieces.withValue(section, "added", "x"), whole.withValue(section, "added", "x")) << bytes;
            }
        }
    }
}

// The head of a file, up to its last section header, holds each section before that header whole.
TEST(IniFileHead, EndsAtTheLastHeaderThatStartsInIt) {
    const struct {
        std::string head;
        std::size_t end;
    } cases[] = {
        {"[A]\nk=1\n[B]\nk=2\n", 8},
        {"[A]\nk=1\n  [B", 8},                 // a header cut short still starts there
        {"[A]\nk=1\nx[B]\n", 0},               // not a header
        {"\xEF\xBB\xBF[A]\r\nk=1\r\n[B]", 13}, // after the byte order mark and CR LF
        {"k=1\r[A]", 4},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniFile::wholeSectionsIn(c.head), c.end) << c.head;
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
