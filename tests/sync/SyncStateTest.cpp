// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncState.h"

#include <gtest/gtest.h>

using namespace dayscape;

// Checks that WriteSyncState and ReadSyncState undo each other and that the reader takes a text as
// a whole or not at all. One test writes a state, reads it back and compares for equality. The
// other starts from a written state, spoils it in several ways or builds a bad text by hand, and
// expects std::nullopt each time.
TEST(SyncState, EveryTextComesBackAsItWas) {
    // The texts hold tab, line break and backslash, which the line format uses itself, so they
    // come back only if escaped. The zero byte needs std::string's explicit length, as a bare
    // literal would end at it.
    const SyncState state{"https://u@host/cal/",
                          "http://radicale.org/ns/sync/a\tb",
                          "ctag\\1",
                          {{"/cal/20270105@dayscape.ics",
                            "\"e1\"",
                            "20270105@dayscape",
                            Date{2027, 1, 5},
                            {"Trip\r\nmap\\back\tslash", 4}},
                           {"/cal/timed event.ics", "W/\"2\"", "timed", std::nullopt, {}},
                           {"/cal/nul.ics", "", "", Date{1900, 1, 1}, {std::string("a\0b", 3), 0}}}};
    const std::string text = WriteSyncState(state);
    EXPECT_EQ(ReadSyncState(text), state);
    // A state without items must still differ from a failed read, which gives std::nullopt.
    EXPECT_EQ(ReadSyncState(WriteSyncState(SyncState{})), SyncState{});
}

TEST(SyncState, AnythingButAWholeStateIsNone) {
    const SyncState state{"https://host/cal/", "t", "", {{"/cal/a.ics", "\"1\"", "a", Date{2027, 1, 5}, {"x", 1}}}};
    const std::string whole = WriteSyncState(state);
    const std::string cases[] = {
        "",
        whole.substr(0, whole.size() - 4), // cut short before its end line
        whole.substr(0, whole.size() - 1), // the last line unfinished
        "dayscape-sync-state 2\n" + whole.substr(whole.find('\n') + 1),
        whole + "item\t/x\t\t\t-\t0\t\n",                                     // a line after the end
        "dayscape-sync-state 1\nitem\t/a\t\"1\"\ta\t2027-02-30\t0\tx\nend\n", // no such day
        "dayscape-sync-state 1\nitem\t/a\t\"1\"\ta\t2027-02-03\t7\tx\nend\n", // no such colour
        "dayscape-sync-state 1\nitem\t/a\t\"1\"\ta\t2027-02-03\t0\nend\n",    // a field missing
        "dayscape-sync-state 1\nurl\tbad\\escape\nend\n",
    };
    for (const std::string& text : cases)
        EXPECT_EQ(ReadSyncState(text), std::nullopt) << text;
}
