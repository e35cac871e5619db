// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncMessages.h"

#include "core/Types.h"

#include <gtest/gtest.h>

#include <set>

using namespace dayscape;

namespace {

// The placeholders a text uses.
std::set<char> placeholders(const std::string& text) {
    // Gives the digits in use, each once: "%2 of %1, %2" gives 1 and 2. The bound i + 1 < size()
    // keeps the look at the next character inside the text, and also holds for an empty text,
    // where size() - 1 would wrap around.
    std::set<char> used;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
            used.insert(text[i + 1]);
    }
    return used;
}

} // namespace

TEST(SyncMessages, EveryTextSaysTheSameInEveryLanguage) {
    // Runs by number up to SourceTerminal, so that has to stay the last enumerator: a text added
    // after it would not be checked.
    for (int text = 0; text <= static_cast<int>(SyncText::SourceTerminal); ++text) {
        const SyncText which = static_cast<SyncText>(text);
        const std::string english = SyncMessage(LANG_ENGLISH, which);
        ASSERT_FALSE(english.empty()) << text;
        for (const int language : {LANG_FRENCH, LANG_SPANISH}) {
            const std::string translated = SyncMessage(language, which);
            EXPECT_FALSE(translated.empty()) << text << " in " << language;
            // A translation equal to the English text is taken for one that was never made.
            EXPECT_NE(translated, english) << text << " in " << language;
        }
    }
    // Placeholders are kept: the same arguments reach every language.
    for (int text = 0; text <= static_cast<int>(SyncText::SourceTerminal); ++text) {
        const SyncText which = static_cast<SyncText>(text);
        std::set<char> english;
        for (const int language : {LANG_ENGLISH, LANG_FRENCH, LANG_SPANISH}) {
            // Unfilled, each placeholder stays out of the text; filled with itself, it shows.
            const std::string filled = SyncMessage(language, which, {"%1", "%2", "%3"});
            // English must stay first in the list, since its placeholders are what the other
            // languages are compared with.
            if (language == LANG_ENGLISH)
                english = placeholders(filled);
            else
                EXPECT_EQ(placeholders(filled), english) << text << " in " << language;
        }
    }
}

TEST(SyncMessages, ArgumentsGoInWhereTheirPlaceholdersStand) {
    EXPECT_EQ(SyncMessage(LANG_ENGLISH, SyncText::LoginRefused, {"cal.example.org", "anna", "~/.netrc"}),
              "cal.example.org refused the login of anna (password from ~/.netrc)");
    EXPECT_EQ(SyncMessage(LANG_FRENCH, SyncText::ServerError, {"h", "PUT", "500 Internal Server Error"}),
              "h a répondu 500 Internal Server Error à PUT");
    // An argument is put in as it is: the "%1" inside it is not filled a second time.
    EXPECT_EQ(SyncMessage(LANG_SPANISH, SyncText::SyncFailed, {"100% %1 roto"}),
              "falló la sincronización: 100% %1 roto");
    // Another code is English.
    EXPECT_EQ(SyncMessage(49, SyncText::SourceKeyring), "the keyring");
}
