#include "core/Language.h"

#include "core/Types.h"
#include "platform/linux/IniProfile.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace dayscape {
namespace {

using test::MemoryProfile;

TEST(Language, CountrySettingThenWinIni) {
    struct Case {
        const char* country; // nullptr: key absent
        const char* iCountry;
        int expected;
    };
    const Case cases[] = {
        {"fr", "34", 33},      {"Fr", nullptr, 33},  {"FR", "1", 33},   {"sp", "33", 34},     {"FRA", "33", 1},
        {"GB", "34", 1},       {nullptr, "34", 34},  {nullptr, "1", 1}, {nullptr, "44", 44},  {nullptr, "49", 49},
        {nullptr, nullptr, 0}, {nullptr, "358", 35}, {"", "33", 33},    {nullptr, "abc", 0},
    };
    for (const Case& c : cases) {
        MemoryProfile profile;
        // The language is looked up before the settings folder is known: by the bare file name.
        if (c.country)
            profile.writePrivate(SettingsSection, "Country", c.country, "Orbe.INI");
        if (c.iCountry)
            profile.writePrivate("intl", "iCountry", c.iCountry, profile.path("WIN.INI"));
        EXPECT_EQ(GetLanguageCode(profile), c.expected) << (c.country ? c.country : "-") << " / "
                                                         << (c.iCountry ? c.iCountry : "-");
    }
}

TEST(Language, WithoutWinIniTheLocaleDecides) {
    test::TempDir dir;
    IniProfileService profile(dir.str());
    const char* saved = std::getenv("LC_ALL");
    const std::string restore = saved ? saved : "";
    setenv("LC_ALL", "es_MX.UTF-8", 1);
    EXPECT_EQ(GetLanguageCode(profile), LANG_SPANISH);
    dir.write("WIN.INI", "[intl]\n");
    EXPECT_EQ(GetLanguageCode(profile), 0) << "a WIN.INI without iCountry means English, not the locale";
    saved ? setenv("LC_ALL", restore.c_str(), 1) : unsetenv("LC_ALL");

    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        int expected;
    };
    const Case cases[] = {
        {"fr_CA.UTF-8", "de_DE", "en_US", 33}, {"", "es_ES", "fr_FR", 34},     {nullptr, nullptr, "en_GB.UTF-8", 44},
        {nullptr, nullptr, "de_DE@euro", 49},  {"en_US.UTF-8", nullptr, nullptr, 1}, {"C", nullptr, "fr_FR", 1},
        {"POSIX", nullptr, nullptr, 1},        {"C.UTF-8", nullptr, nullptr, 1}, {nullptr, nullptr, nullptr, 1},
        {"fr", nullptr, nullptr, 33},          {"xx_QQ", nullptr, nullptr, 1},  {"it_CH", nullptr, nullptr, 41},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageCodeFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
}

TEST(Language, HelpFileAndCaptions) {
    EXPECT_EQ(HelpFileName(33), "Orbe_FR.HLP");
    EXPECT_EQ(HelpFileName(34), "Orbe_SP.HLP");
    for (int code : {0, 1, 44, 35})
        EXPECT_EQ(HelpFileName(code), "Orbe_GB.HLP") << code;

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
    EXPECT_EQ(caption(33, "S_year", -1), "Ann\xC3\xA9" "e");
    EXPECT_EQ(caption(34, "GB3D_change", -1), "&Cambiar de Mes y de A\xC3\xB1o");
    EXPECT_EQ(accessLetter(33, "GB3D_change"), 'C');
    EXPECT_EQ(accessLetter(33, "Ch3D_WallPaper"), 'P');
    EXPECT_EQ(accessLetter(34, "Ch3D_WallPaper"), 'T');
    // Set in table order: the change frame first, the yearly button last.
    for (int language : {33, 34}) {
        const auto captions = LanguageCaptions(language);
        ASSERT_EQ(captions.size(), 8u);
        EXPECT_EQ(captions.front().control.name, "GB3D_change");
        EXPECT_EQ(captions.back().control.name, "RB3D_mode");
        EXPECT_EQ(captions.back().control.index, 2);
    }
}

} // namespace
} // namespace dayscape
