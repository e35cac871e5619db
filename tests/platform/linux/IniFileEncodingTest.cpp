// SPDX-License-Identifier: GPL-3.0-or-later
// One encoding per settings file: new values go in the file's own encoding, and a character that a
// Windows-1252 file cannot hold turns the whole file into UTF-8 rather than into a mix.

#include "core/Utf8.h"
#include "platform/linux/IniFile.h"

#include <gtest/gtest.h>

namespace dayscape {
namespace {

using Encoding = IniFile::Encoding;

TEST(IniFileEncoding, NewValuesAreWrittenInTheFilesEncoding) {
    struct Case {
        const char* what;
        std::string_view before;
        const char* value; // UTF-8, as the program passes it
        std::string_view after;
        Encoding encodingAfter;
    };
    const Case cases[] = {
        {"a UTF-8 file stays UTF-8", "[R]\nb=No\xC3\xABl\n", "R\xC3\xA9union", "[R]\nb=No\xC3\xABl\na=R\xC3\xA9union\n",
         Encoding::Utf8},
        {"a plain ASCII file counts as UTF-8", "[R]\nb=x\n", "\xE2\x82\xAC 5", "[R]\nb=x\na=\xE2\x82\xAC 5\n",
         Encoding::Utf8},
        {"a Windows-1252 file gets Windows-1252, euro sign included", "[R]\nb=No\xEBl\n", "R\xC3\xA9union \xE2\x82\xAC",
         "[R]\nb=No\xEBl\na=R\xE9union \x80\n", Encoding::Windows1252},
        {"a character Windows-1252 lacks: the whole file becomes UTF-8", "[R]\nb=No\xEBl\n", "\xC5\x91 \xE6\x97\xA5",
         "[R]\nb=No\xC3\xABl\na=\xC5\x91 \xE6\x97\xA5\n", Encoding::Utf8},
        {"Windows-1252 bytes that would read as UTF-8 also convert", "[R]\nb=No\xEBl\n", "\xC3\x83\xC2\xA9",
         "[R]\nb=No\xC3\xABl\na=\xC3\x83\xC2\xA9\n", Encoding::Utf8},
        {"converting keeps the byte order mark and the first section", "\xEF\xBB\xBF[R]\xE9\nb=No\xEBl\n",
         "\xE6\x97\xA5", "\xEF\xBB\xBF[R]\xE9\nb=No\xC3\xABl\na=\xE6\x97\xA5\n", Encoding::Windows1252},
        {"converting keeps the UTF-8 lines an earlier version mixed in", "[R]\nb=No\xEBl\nc=R\xC3\xA9union\n",
         "\xE6\x97\xA5", "[R]\nb=No\xC3\xABl\nc=R\xC3\xA9union\na=\xE6\x97\xA5\n", Encoding::Utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IniFile before{std::string(c.before)};
        const auto written = before.withValue("R", "a", c.value);
        ASSERT_TRUE(written);
        EXPECT_EQ(*written, c.after);
        const IniFile after(*written);
        EXPECT_EQ(after.encoding(), c.encodingAfter);
        EXPECT_EQ(after.value("R", "a"), c.value);
        EXPECT_EQ(after.value("R", "b"), before.value("R", "b"));
        EXPECT_FALSE(after.withValue("R", "a", c.value)) << "written once, the value is there";
    }
}

TEST(IniFileBatch, SeveralChangesMakeOneVersionAsIfMadeInTurn) {
    const IniFile file(std::string("[S]\r\nk=1\r\n[T]\r\nj=2\r\n"));
    const IniFile::Change changes[] = {
        {"S", "new", "a"}, {"T", "j", "3"}, {"U", "x", "1"}, {"s", "K", "9"}, {"U", "y", "2"}, {"S", "k", "8"},
    };
    const auto all = file.withValues(changes);
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, "[S]\r\nk=8\r\nnew=a\r\n[T]\r\nj=3\r\n[U]\r\nx=1\r\ny=2\r\n");
    std::string oneByOne(file.bytes());
    for (const IniFile::Change& c : changes)
        oneByOne = IniFile(oneByOne).withValue(c.section, c.key, c.value).value_or(oneByOne);
    EXPECT_EQ(*all, oneByOne);
    EXPECT_FALSE(IniFile(*all).withValues(changes)) << "nothing to write once all are there";

    // A new key and a new value for the empty last key of a file without a final line end.
    const IniFile open(std::string("[S]\nk="));
    const IniFile::Change atTheEnd[] = {{"S", "new", "1"}, {"S", "k", "2"}};
    EXPECT_EQ(open.withValues(atTheEnd), "[S]\nk=2\nnew=1");
}

TEST(IniFileParse, LineEndsOfEveryKindAndHostileShapes) {
    // Lone CRs, CR LF and LF in one file; a CR before CR LF; a header without its bracket.
    const IniFile mixed(std::string("[A]\rk=1\r\nj=2\n\r\r\n[B\ni= 3 \r"));
    EXPECT_EQ(mixed.value("a", "K"), "1");
    EXPECT_EQ(mixed.value("A", "j"), "2");
    EXPECT_EQ(mixed.value("B", "i"), "3");
    // A CR that ends the file is one line end, not the start of a CR LF.
    const IniFile lastCr(std::string("[A]\nk=1\r"));
    EXPECT_EQ(lastCr.withValue("A", "j", "2"), "[A]\nk=1\rj=2\r");

    // Thousands of sections and of keys of one name: the first of each wins.
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += "[s" + std::to_string(i % 5000) + "]\nk=" + std::to_string(i) + "\n";
    const IniFile hostile(many);
    EXPECT_EQ(hostile.value("s4999", "k"), "4999");
    EXPECT_EQ(hostile.value("S0", "K"), "0");
    EXPECT_FALSE(hostile.value("s5000", "k"));

    // Enough keys for the index to split into regions: every one is found, nothing else is.
    std::string notes = "[R]\n";
    for (int i = 0; i < 50000; ++i)
        notes += std::to_string(19000000 + 7 * i) + "=" + std::to_string(i) + "\n";
    const IniFile big(notes);
    int wrong = 0;
    for (int i = 0; i < 50000; ++i)
        wrong += big.value("r", std::to_string(19000000 + 7 * i)) != std::to_string(i);
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(big.value("R", "19000001"));
}

} // namespace
} // namespace dayscape
