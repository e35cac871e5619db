// SPDX-License-Identifier: GPL-3.0-or-later
#include "appointments/Reminder.h"
#include "appointments/NoteCommands.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace dayscape {
namespace {

using test::MemoryProfile;

// Checks the reminder made for a given day from the notes of that day and the next. Each test
// saves its notes through SetNote into a store over a fake profile, then calls MakeReminder with a
// fixed date and language, so the result does not depend on the day the tests run.
class Reminders : public ::testing::Test {
protected:
    Reminders() { state.SettingsDir = profile.dir; }
    // ASSERT_TRUE returns from this helper only: a failed save is reported, but the calling test
    // goes on.
    void set(Date day, int colour, const std::string& text) { ASSERT_TRUE(SetNote(store, day, colour, text).saved); }
    MemoryProfile profile;
    MainState state;
    AppointmentStore store{profile, state};
};

TEST_F(Reminders, TodayAndTomorrowInTheUsersLanguage) {
    set({2026, 12, 24}, 2, "Réveillon\nà 20h");
    set({2026, 12, 25}, 1, "Noël");
    // The last row's 44 gets the same wording as LANG_ENGLISH.
    const struct {
        int language;
        const char* summary;
        const char* body;
    } cases[] = {
        {LANG_ENGLISH, "24 December 2026", "Today: Réveillon\nà 20h\nTomorrow: Noël"},
        {LANG_FRENCH, "24 Décembre 2026", "Aujourd'hui: Réveillon\nà 20h\nDemain: Noël"},
        {LANG_SPANISH, "24 Diciembre 2026", "Hoy: Réveillon\nà 20h\nMañana: Noël"},
        {44, "24 December 2026", "Today: Réveillon\nà 20h\nTomorrow: Noël"},
    };
    for (const auto& c : cases) {
        const std::optional<Reminder> reminder = MakeReminder(store, {2026, 12, 24}, c.language);
        ASSERT_TRUE(reminder);
        EXPECT_EQ(reminder->summary, c.summary);
        EXPECT_EQ(reminder->body, c.body);
    }
}

TEST_F(Reminders, OnlyTheDaysWithTextAndNothingWithoutOne) {
    set({2026, 12, 31}, 3, "");         // a colour alone says nothing to remind of
    set({2027, 1, 1}, 0, "New year");   // tomorrow across the year's end
    set({9999, 12, 31}, 1, "Last day"); // no tomorrow at all
    // The line break only joins the two parts, so a body with one part has none.
    EXPECT_EQ(MakeReminder(store, {2026, 12, 31}, LANG_ENGLISH)->body, "Tomorrow: New year");
    EXPECT_EQ(MakeReminder(store, {2027, 1, 1}, LANG_ENGLISH)->body, "Today: New year");
    // No day follows 9999-12-31 in the calendar, so today's note must still come through alone.
    EXPECT_EQ(MakeReminder(store, {9999, 12, 31}, LANG_ENGLISH)->body, "Today: Last day");
    EXPECT_FALSE(MakeReminder(store, {2026, 12, 30}, LANG_ENGLISH)) << "the 30th and 31st have no text";
    EXPECT_FALSE(MakeReminder(store, {2027, 6, 1}, LANG_ENGLISH));
}

} // namespace
} // namespace dayscape
