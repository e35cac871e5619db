// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Language.h"

#include "core/Types.h"
#include "platform/linux/IniProfile.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace dayscape {
namespace {

using test::MemoryProfile;

// The language comes from three sources in turn. A non-empty Country decides alone: "FRA" beside
// an iCountry of 33 gives 1, with no fall back to WIN.INI or the Spanish locale. After it comes
// iCountry, where "358" yields 35 and "abc" yields 0 instead of passing to the locale. The locale
// answers when both are absent or empty.
TEST(Language, CountrySettingThenWinIniThenLocale) {
    struct Case {
        const char* country; // nullptr: key absent
        const char* iCountry;
        int expected;
    };
    const Case cases[] = {
        {"fr", "34", 33},
        {"Fr", nullptr, 33},
        {"FR", "1", 33},
        {"sp", "33", 34},
        {"FRA", "33", 1},
        {"GB", "34", 1},
        {nullptr, "34", 34},
        {nullptr, "1", 1},
        {nullptr, "44", 44},
        {nullptr, "49", 49},
        {nullptr, "358", 35},
        {"", "33", 33},
        {nullptr, "abc", 0},
        // Without a country of its own the locale decides, here a Spanish one.
        {nullptr, nullptr, 34},
        {nullptr, "", 34},
        {"", "", 34},
    };
    // Spanish gives 34, which differs from the English 1, so a row that reaches the locale can't
    // be mistaken for one that fell back to English.
    const Environment spanish = test::FakeEnvironment({{"LANG", "es_ES.UTF-8"}});
    for (const Case& c : cases) {
        // A new profile for each row keeps one row's keys from standing in for the absent keys of
        // the next.
        MemoryProfile profile;
        // The language is looked up before the settings folder is known: by the bare file name.
        if (c.country)
            profile.writePrivate(SettingsSection, "Country", c.country, "Orbe.INI");
        // A null pointer leaves the key out while "" writes it with an empty value; the table
        // expects the same result from both.
        if (c.iCountry)
            profile.writePrivate("intl", "iCountry", c.iCountry, profile.path("WIN.INI"));
        EXPECT_EQ(GetLanguageCode(profile, spanish), c.expected)
            << (c.country ? c.country : "-") << " / " << (c.iCountry ? c.iCountry : "-");
    }
}

// The wallpaper export writes a WIN.INI of nothing but [Desktop]: the language must not change.
TEST(Language, AWinIniWithoutICountryLeavesTheLocaleInCharge) {
    test::TempDir dir;
    // One service object serves all four checks while the file changes on disk underneath it, so
    // it must notice the new contents: the last check needs 44 after earlier reads gave French.
    IniProfileService profile(dir.str());
    const Environment french = test::FakeEnvironment({{"LANG", "fr_FR.UTF-8"}});
    EXPECT_EQ(GetLanguageCode(profile, french), LANG_FRENCH) << "no WIN.INI";
    // If this write failed, the next check would merely repeat the case without a WIN.INI, so the
    // test stops here.
    ASSERT_TRUE(profile.writePrivate("Desktop", "TileWallPaper", "0", dir.str() + "WIN.INI"));
    EXPECT_EQ(GetLanguageCode(profile, french), LANG_FRENCH) << dir.read("WIN.INI");
    dir.write("WIN.INI", "[intl]\niCountry=\n[Desktop]\nTileWallPaper=0\n");
    EXPECT_EQ(GetLanguageCode(profile, french), LANG_FRENCH) << "an empty iCountry";
    dir.write("WIN.INI", "[intl]\niCountry=44\n");
    EXPECT_EQ(GetLanguageCode(profile, french), 44);
}

// LC_ALL, LC_MESSAGES and LANG are tried in that order, an empty one counting as unset. The
// territory is ignored for French (fr_CA gives 33) but separates en_GB, 44, from en_US, 1. A
// language without texts still yields its country's number, as it_CH gives 41, unless it was named
// in LANGUAGE, where it is passed over: "de:es" gives 34.
TEST(Language, LocaleAsGettextReadsIt) {
    struct Case {
        std::map<std::string, std::string> environment;
        int expected;
    };
    const Case cases[] = {
        {{{"LC_ALL", "fr_CA.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "en_US"}}, 33},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "es_ES"}, {"LANG", "fr_FR"}}, 34},
        {{{"LANG", "en_GB.UTF-8"}}, 44},
        {{{"LANG", "de_DE@euro"}}, 49},
        {{{"LC_ALL", "en_US.UTF-8"}}, 1},
        {{{"LC_ALL", "C"}, {"LANG", "fr_FR"}}, 1},
        {{{"LC_ALL", "POSIX"}}, 1},
        {{{"LC_ALL", "C.UTF-8"}}, 1},
        {{}, 1},
        {{{"LC_ALL", "fr"}}, 33},
        {{{"LC_ALL", "xx_QQ"}}, 1},
        {{{"LC_ALL", "it_CH"}}, 41},
        // LANGUAGE comes first: the first of its languages that has texts here decides.
        {{{"LANGUAGE", "fr_FR:en"}, {"LANG", "en_US.UTF-8"}}, 33},
        {{{"LANGUAGE", "de:es"}, {"LANG", "en_US.UTF-8"}}, 34},
        {{{"LANGUAGE", ":fr::"}, {"LC_ALL", "de_DE.UTF-8"}}, 33},
        {{{"LANGUAGE", "en_GB:fr"}, {"LANG", "fr_FR.UTF-8"}}, 44},
        {{{"LANGUAGE", "de:it"}, {"LANG", "fr_FR.UTF-8"}}, 1}, // no texts in any of them: English
        {{{"LANGUAGE", ""}, {"LANG", "es_ES"}}, 34},
        // ... except in the C locale, where gettext ignores it.
        {{{"LANGUAGE", "fr"}, {"LC_ALL", "C"}}, 1},
        {{{"LANGUAGE", "fr"}, {"LANG", "C.UTF-8"}}, 1},
        {{{"LANGUAGE", "es"}}, 1},
    };
    for (const Case& c : cases) {
        std::string shown;
        // The map is sorted by name, so the failure text lists the variables alphabetically, not
        // in the order they are consulted.
        for (const auto& [name, value] : c.environment)
            shown += name + "=" + value + " ";
        EXPECT_EQ(LanguageCodeFromLocale(test::FakeEnvironment(c.environment)), c.expected) << shown;
    }
}

TEST(Language, HelpFileAndCaptions) {
    EXPECT_EQ(HelpFileName(33), "Orbe_FR.HLP");
    EXPECT_EQ(HelpFileName(34), "Orbe_SP.HLP");
    // 0 and 35 are codes that GetLanguageCode can return for an odd iCountry, so they need a help
    // file too and get the English one.
    for (int code : {0, 1, 44, 35})
        EXPECT_EQ(HelpFileName(code), "Orbe_GB.HLP") << code;

    // No changes are listed for English, so the controls keep the captions they already have.
    EXPECT_TRUE(LanguageCaptions(1).empty());
    EXPECT_TRUE(LanguageCaptions(0).empty());

    auto caption = [](int language, std::string_view control, int index) -> std::string {
        for (const CaptionChange& change : LanguageCaptions(language)) {
            if (change.control.name == control && change.control.index == index)
                return std::string(change.caption);
        }
        return "<none>";
    };
    auto accessLetter = [&](int language, std::string_view control) {
        const std::string text = caption(language, control, -1);
        const auto amp = text.find('&');
        return amp == std::string::npos ? '?' : text[amp + 1];
    };
    EXPECT_EQ(caption(33, "GB3D_mode", -1), "Mode");
    EXPECT_EQ(caption(33, "RB3D_mode", 0), "Hebdomadaire");
    EXPECT_EQ(caption(33, "RB3D_mode", 1), "Mensuel");
    EXPECT_EQ(caption(33, "RB3D_mode", 2), "Annuel");
    // The literal is split because a hex escape takes in as many hex digits as follow: joined, the
    // final "e" would become part of \xA9.
    EXPECT_EQ(caption(33, "S_year", -1), "Ann\xC3\xA9"
                                         "e");
    EXPECT_EQ(caption(34, "GB3D_change", -1), "&Cambiar de Mes y de A\xC3\xB1o");
    EXPECT_EQ(accessLetter(33, "GB3D_change"), 'C');
    EXPECT_EQ(accessLetter(33, "Ch3D_WallPaper"), 'P');
    EXPECT_EQ(accessLetter(34, "Ch3D_WallPaper"), 'T');
    EXPECT_EQ(caption(33, "Ch3D_Remind", -1), "&Rappel");
    EXPECT_EQ(caption(34, "Ch3D_Remind", -1), "&Recordar");
    // Set in table order: the change frame first, the yearly button last.
    for (int language : {33, 34}) {
        const auto captions = LanguageCaptions(language);
        // An assertion that stops the test, since front() and back() below are undefined on an
        // empty list.
        ASSERT_EQ(captions.size(), 9u);
        EXPECT_EQ(captions.front().control.name, "GB3D_change");
        EXPECT_EQ(captions.back().control.name, "RB3D_mode");
        EXPECT_EQ(captions.back().control.index, 2);
    }
}

} // namespace
} // namespace dayscape
