// SPDX-License-Identifier: GPL-3.0-or-later
#include "appointments/AppointmentStore.h"
#include "core/Types.h"
#include "platform/linux/IniFile.h"
#include "platform/linux/IniProfile.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace dayscape {
namespace {

using test::MemoryProfile;
using test::TempDir;

// Checks how a day's note becomes one line of the settings file and comes back. The first tests
// take the key and the parser alone; StoreOnMemory then compares the raw stored value with what
// the store reads, and NoteRoundTrip sends troublesome notes through a memory profile and a real
// INI file. An entry is a colour digit, a separator and the note, where "/" marks a note kept
// verbatim and a backslash marks an escaped one.
TEST(AppointmentKey, YearThenTwoDigitMonthAndDay) {
    struct Case {
        int year, month, day;
        const char* key;
    };
    for (const Case& c : std::vector<Case>{{1996, 3, 7, "19960307"},
                                           {1900, 1, 1, "19000101"},
                                           {9999, 12, 31, "99991231"},
                                           {2000, 10, 10, "20001010"}})
        EXPECT_EQ(AppointmentStore::AppointmentKey(c.year, c.month, c.day), c.key);
}

TEST(ParseAppointment, ColourFromFirstCharacterNoteFromThird) {
    struct Case {
        std::string entry;
        int colour;
        std::string note;
    };
    // The separator decides how the note is read: after "/" the text C:\new keeps its backslash,
    // while after a backslash the pair \n becomes a line break. A first character that is no
    // digit, or no entry at all, gives colour 0.
    const std::vector<Case> cases{
        {"2/Dentist 10:00", 2, "Dentist 10:00"},
        {"3", 3, ""},
        {"x/abc", 0, "abc"},
        {"7/late", 7, "late"}, // the views show 7 in light grey; the index itself is kept
        {"4-any separator", 4, "any separator"},
        {"2/", 2, ""},
        {"", 0, ""},
        {"1/C:\\new", 1, "C:\\new"},     // the slash separator never unescapes
        {"1\\a\\nb\\\\c", 1, "a\nb\\c"}, // the backslash separator marks an escaped note
        {"1\\cut\\", 1, "cut"},          // an escape cut by the read size is dropped
    };
    for (const Case& c : cases) {
        const AppointmentEntry parsed = ParseAppointment(c.entry);
        EXPECT_EQ(parsed.colourIndex, c.colour) << c.entry;
        EXPECT_EQ(parsed.note, c.note) << c.entry;
    }
}

class StoreOnMemory : public ::testing::Test {
protected:
    // The state must name the profile's own directory, because the store and stored() both find
    // the file through state.settingsFile().
    StoreOnMemory() { state.SettingsDir = profile.dir; }
    // Reads the value straight from the profile, past the store's length limit, so a test can tell
    // what was written from what is read back.
    std::string stored(const std::string& key) const {
        return profile.value(state.settingsFile(), AppointmentSection, key);
    }
    MemoryProfile profile;
    MainState state;
    // Declared after profile and state because it is built from them, and members are initialised
    // in the order of their declaration.
    AppointmentStore store{profile, state};
};

TEST_F(StoreOnMemory, NotesWithoutLineBreaksAreStoredAsTyped) {
    // Literal backslash sequences, brackets and quotes are no line breaks: they stay verbatim.
    for (std::string note : {"Dentist 10:00", "", "C:\\new\\notes", "a\\nb", "\\", "[x] = \"y\"; z"}) {
        ASSERT_TRUE(store.WriteAppointment(1996, 3, 7, 2, note));
        EXPECT_EQ(stored("19960307"), "2/" + note);
        EXPECT_EQ(store.ReadAppointment(1996, 3, 7), "2/" + note);
    }
    // Pins the exact file, section and key of the write; the last note of the loop is the latest
    // one in the log.
    ASSERT_EQ(profile.writes().back(), state.settingsFile() + "|Rendez Vous|19960307=2/[x] = \"y\"; z");
}

TEST_F(StoreOnMemory, NoteWithLineBreaksIsEscapedOnOneLine) {
    store.WriteAppointment(1996, 3, 7, 4, "one\ntwo\\n\r\nthree");
    // The two real breaks become \n and \r\n in letters, and the backslash that was typed is
    // doubled, so the typed \n comes back as two characters and not as a break.
    EXPECT_EQ(stored("19960307"), "4\\one\\ntwo\\\\n\\r\\nthree");
    EXPECT_EQ(ParseAppointment(store.ReadAppointment(1996, 3, 7)).note, "one\ntwo\\n\r\nthree");
}

TEST_F(StoreOnMemory, LongNoteIsWrittenWholeAndReadsBackCut) {
    const std::string note(300, 'n');
    store.WriteAppointment(1996, 3, 7, 1, note);
    // Colour digit and separator add two to the 300 characters. A read returns 254 of these 302,
    // which leaves 252 for the note.
    EXPECT_EQ(stored("19960307").size(), 302u);
    const std::string entry = store.ReadAppointment(1996, 3, 7);
    EXPECT_EQ(entry.size(), 254u);
    EXPECT_EQ(ParseAppointment(entry).note, note.substr(0, 252));

    // Opened cut and saved unchanged, it keeps its end: nothing is written at all.
    profile.log().clear();
    // The store has to recognise the cut text as the start of what it holds; writing it would lose
    // the last 48 characters.
    ASSERT_TRUE(store.WriteAppointment(1996, 3, 7, 1, ParseAppointment(entry).note));
    EXPECT_TRUE(profile.writes().empty());
    EXPECT_EQ(stored("19960307"), "1/" + note);
    // 200 characters are fewer than the 252 a read can show, so this is a real edit and not the
    // cut note coming back.
    ASSERT_TRUE(store.WriteAppointment(1996, 3, 7, 1, note.substr(0, 200)));
    EXPECT_EQ(stored("19960307"), "1/" + note.substr(0, 200)) << "a shortened note is written";
}

TEST_F(StoreOnMemory, MissingKeyOrEmptyValueReadsAsNoEntry) {
    EXPECT_EQ(store.ReadAppointment(1996, 3, 8), "");
    // Put into the map directly, so that an empty value exists without the colour and separator
    // that the store would write.
    profile.files[profile.dir + "orbe.ini"]["rendez vous"]["19960308"] = "";
    EXPECT_EQ(store.ReadAppointment(1996, 3, 8), "");
}

TEST_F(StoreOnMemory, FailedWriteIsReported) {
    profile.failWrites = true;
    EXPECT_FALSE(store.WriteAppointment(1996, 3, 7, 2, "x"));
}

// The notes that could break the file or come back altered once the INI reader trims, unquotes and
// splits lines. Each is written between other entries of the real file and must read back as typed
// while every other key keeps its value and no key or section is added.
const std::vector<std::string>& hostileNotes() {
    // The note with a NUL is given its length of 10, since a string made from the pointer alone
    // would end after "nul".
    static const std::vector<std::string> notes{
        "\"hi\"",
        "'single'",
        "   three leading blanks",
        "\t tab first",
        "[Pavonet Dayscape]",
        "Mode=YEARLY",
        "; not a comment",
        "line one\nline two",
        "windows\r\nline\rends",
        "x\n[Pavonet Dayscape]\nMode=YEARLY\n19960308=4/forged",
        "\n[Rendez Vous]\n19960307=0/",
        "ends with a break\n",
        "\"quoted\nover two lines\"",
        "C:\\new\\notes",
        "trailing backslash\\",
        "back\\slash and\nbreak\\n",
        std::string("nul\0inside", 10),
        "Février, Août, Décembre: été à Noël",
        "日本語のメモ 🎉 \u00a0",
        "",
    };
    return notes;
}

class NoteRoundTrip : public ::testing::Test {
protected:
    NoteRoundTrip() { state.SettingsDir = folder.str(); }

    void run(ProfileService& profile, const std::function<std::string()>& fileText) {
        AppointmentStore store(profile, state);
        profile.writePrivate(SettingsSection, "Mode", "MONTHLY", state.settingsFile());
        store.WriteAppointment(1996, 3, 6, 1, "before");
        store.WriteAppointment(1996, 3, 8, 3, "after");
        for (const std::string& note : hostileNotes()) {
            SCOPED_TRACE(note);
            ASSERT_TRUE(store.WriteAppointment(1996, 3, 7, 2, note));
            const AppointmentEntry read = ParseAppointment(store.ReadAppointment(1996, 3, 7));
            EXPECT_EQ(read.colourIndex, 2);
            EXPECT_EQ(read.note, note);
            EXPECT_EQ(store.ReadAppointment(1996, 3, 6), "1/before");
            EXPECT_EQ(store.ReadAppointment(1996, 3, 8), "3/after");
            EXPECT_EQ(profile.readPrivate(SettingsSection, "Mode", "?", 255, state.settingsFile()), "MONTHLY");
            if (fileText) {
                // Four lines of entries and two section headers, whatever the note holds, each ending
                // in the CR LF of a new file and none in a line break of the note's own.
                const std::string text = fileText();
                EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6) << text;
                EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 6) << text;
                EXPECT_EQ(text.find("\r\r"), std::string::npos) << text;
            }
        }
    }

    TempDir folder;
    MainState state;
};

TEST_F(NoteRoundTrip, MemoryProfile) {
    MemoryProfile profile(folder.str());
    // A null function tests as false in run, as there is no file text to count lines in.
    run(profile, nullptr);
}

TEST_F(NoteRoundTrip, IniFileOnDisk) {
    IniProfileService profile(folder.str());
    run(profile, [&] { return folder.read("Orbe.INI"); });
}

TEST_F(NoteRoundTrip, LongEscapedNoteReadsBackAsAPrefix) {
    IniProfileService profile(folder.str());
    AppointmentStore store(profile, state);
    std::string note;
    // Each piece of four characters takes six once escaped, so the 360 characters exceed what one
    // read returns and the note comes back cut.
    for (int i = 0; i < 60; ++i)
        note += "ab\\\n";
    store.WriteAppointment(1996, 3, 7, 1, note);
    const std::string read = ParseAppointment(store.ReadAppointment(1996, 3, 7)).note;
    // Without a lower bound, an empty result would pass the prefix check below.
    EXPECT_GT(read.size(), 100u);
    EXPECT_EQ(note.substr(0, read.size()), read);
}

} // namespace
} // namespace dayscape
