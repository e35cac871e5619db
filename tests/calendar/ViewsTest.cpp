// SPDX-License-Identifier: GPL-3.0-or-later
#include "appointments/AppointmentStore.h"
#include "calendar/DrawCal.h"
#include "core/MainWindowLayout.h"
#include "core/Types.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace dayscape {
namespace {

// Passed as a bare number: any code other than the French and Spanish ones gives English names.
constexpr int English = 44;

// Each test sets the state, the clock and the stored entries, draws, and then reads the controls
// back from the model. No real window, file or system date takes part, and every test gets a fresh
// set of these objects.
class Views : public ::testing::Test {
protected:
    Views() {
        state.SettingsDir = profile.dir;
        state.LanguageCode = English;
    }

    // Draws month/year in mode, as the callers that change the period do: blank first, then draw.
    void draw(std::string_view mode, int month, int year) {
        // The mode is set before ClearCal because what gets cleared depends on it. Month and year
        // go both into the state and to DrawCal as arguments, so the two agree here; some tests
        // call DrawCal alone to draw without blanking first.
        state.ViewMode = std::string(mode);
        state.ShownMonth = month;
        state.ShownYear = year;
        ClearCal(view);
        DrawCal(view, month, year);
    }
    // The weekly view of the clock's date, as start-up and the options panel show it.
    void drawWeekOf(Date today) {
        // The weekly view takes its week from the clock, not from the month and year it is given,
        // so the clock has to be moved before drawing.
        clock.date = today;
        draw(MODE_WEEKLY, today.month, today.year);
    }
    // Writes the raw "colour/text" value straight to the profile, past the store's own writing, so
    // that tests can plant values such as "x/abc" or "7/seven". The key and file name are the
    // store's, so the views find the entry.
    void entry(int year, int month, int day, const std::string& value) {
        profile.writePrivate(AppointmentSection, AppointmentStore::AppointmentKey(year, month, day), value,
                             state.settingsFile());
    }
    // Index -1 stands for a control that is not part of an array, such as FM_cal.
    const Control& get(std::string_view name, int index = -1) const { return model.get(name, index); }

    // The monthly grid has 42 cells, six rows of seven from Monday to Sunday. The indexes come out
    // in ascending order, so they can be compared directly with a run of expected cells.
    std::vector<int> visibleCells() const {
        std::vector<int> cells;
        for (int k = 0; k < 42; ++k) {
            if (get("PC3D_number", k).visible)
                cells.push_back(k);
        }
        return cells;
    }
    // Visibility is not looked at, so a marker left behind on a hidden cell is found too.
    std::vector<int> blackCells() const {
        std::vector<int> cells;
        for (int k = 0; k < 42; ++k) {
            if (get("PC3D_number", k).textColour == colours::Black)
                cells.push_back(k);
        }
        return cells;
    }
    // Day shown in each weekly row, 0 for a hidden row.
    std::vector<int> weekRows() const {
        // Numbers and notes are indexed by row, 0 for Monday, but the day names by weekday, 1 for
        // Sunday. (r + 1) % 7 + 1 goes from one to the other: row 0 gives 2, row 5 gives 7 and row
        // 6 gives 1. The checks in the loop make sure that the three controls of a row are shown
        // or hidden together.
        std::vector<int> rows;
        for (int r = 0; r < 7; ++r) {
            const bool shown = get("PC3D_hNum", r).visible;
            EXPECT_EQ(get("PC3D_hRV", r).visible, shown);
            EXPECT_EQ(get("PC3D_hDay", (r + 1) % 7 + 1).visible, shown);
            rows.push_back(shown ? std::stoi(get("PC3D_hNum", r).caption) : 0);
        }
        return rows;
    }
    // Gives every visible frame, so comparing with a single name also proves that the other two
    // views are hidden.
    std::vector<std::string> frames() const {
        std::vector<std::string> shown;
        for (const char* frame : {"GB3D_cal", "GB3D_hebdo", "GB3D_year"}) {
            if (get(frame).visible)
                shown.push_back(frame);
        }
        return shown;
    }
    // Captions of a header array in screen order, top to bottom and left to right.
    std::vector<std::string> inScreenOrder(std::string_view name) const {
        std::vector<const Control*> headers;
        for (int k = 1; k <= 7; ++k)
            headers.push_back(&get(name, k));
        // Ordering by top and then left serves both layouts: the monthly headers stand side by
        // side and the weekly names one below the other. Control index 1, Sunday, therefore comes
        // out last.
        std::sort(headers.begin(), headers.end(),
                  [](auto* a, auto* b) { return std::pair(a->top, a->left) < std::pair(b->top, b->left); });
        std::vector<std::string> captions;
        for (const Control* header : headers)
            captions.push_back(header->caption);
        return captions;
    }

    // Members are built in the order they are declared, so store and view must stay below the
    // objects they are given.
    ControlModel model{MainWindowLayout()};
    MainState state;
    test::MemoryProfile profile;
    AppointmentStore store{profile, state};
    // June 1990 is a month that the layout tests do not draw, so no day is marked as today unless
    // a test moves the clock.
    test::FakeClock clock{{1990, 6, 15}};
    ViewContext view{model, state, store, clock};
};

// Day d goes into cell firstColumn + d - 1. January 1995 starts on a Sunday and fills cells 6 to
// 36, reaching the sixth row, while February 1999 starts on a Monday and fills exactly cells 0 to
// 27.
TEST_F(Views, MonthlyGridPlacesTheDaysOfTheMonth) {
    struct Case {
        int year, month, firstColumn, days;
    };
    for (const Case& c : std::vector<Case>{{1995, 1, 6, 31},
                                           {1999, 2, 0, 28},
                                           {2000, 2, 1, 29},
                                           {1900, 2, 3, 28},
                                           {1995, 4, 5, 30},
                                           {9999, 12, 2, 31}}) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        draw(MODE_MONTHLY, c.month, c.year);
        // In the monthly view FirstDayCol is the column of the 1st; the weekly view uses the same
        // variable for the row of today.
        EXPECT_EQ(state.FirstDayCol, c.firstColumn);
        std::vector<int> expected;
        for (int d = 1; d <= c.days; ++d) {
            expected.push_back(c.firstColumn + d - 1);
            EXPECT_EQ(get("PC3D_number", c.firstColumn + d - 1).caption, std::to_string(d));
        }
        EXPECT_EQ(visibleCells(), expected);
        EXPECT_EQ(get("FM_cal").caption, "Dayscape [" + std::to_string(c.year) + "]");
        EXPECT_EQ(get("PC3D_NumMonth").caption, " " + std::to_string(c.month));
        EXPECT_EQ(frames(), std::vector<std::string>{"GB3D_cal"});
        EXPECT_TRUE(blackCells().empty());
    }

    draw(MODE_MONTHLY, 1, 1995);
    EXPECT_EQ(get("PC3D_month").caption, "January");
    // Cell 6 is Sunday the 1st and cell 7 is Monday the 2nd, one from each side of the weekend
    // colouring.
    EXPECT_EQ(get("PC3D_number", 6).textColour, colours::Red);
    EXPECT_EQ(get("PC3D_number", 7).textColour, colours::Blue);
}

TEST_F(Views, MonthlyMarksTodayOnlyInTodaysMonth) {
    clock.date = {1995, 3, 7};
    draw(MODE_MONTHLY, 3, 1995);
    EXPECT_EQ(blackCells(), std::vector<int>{state.FirstDayCol + 6});
    EXPECT_EQ(get("PC3D_number", state.FirstDayCol + 6).caption, "7");

    // One case differs from the clock only in its month and the other only in its year, so both
    // have to match before a day is marked.
    for (auto [month, year] : {std::pair(2, 1995), std::pair(3, 1996)}) {
        draw(MODE_MONTHLY, month, year);
        EXPECT_TRUE(blackCells().empty()) << month << "/" << year;
    }
}

TEST_F(Views, MonthlyColoursDaysByTheirEntries) {
    // One entry for each kind of value: a known colour, a prefix that is no number, an index
    // outside 1 to 4, a colour without a slash, and an empty value. Only the first and the fourth
    // colour their cell; the others give light grey.
    entry(1995, 4, 3, "3/cyan");
    entry(1995, 4, 4, "x/abc");
    entry(1995, 4, 5, "7/seven");
    entry(1995, 4, 6, "1");
    entry(1995, 4, 7, "");
    entry(1995, 4, 31, "4/never shown");
    // Which notices the grid's cells get, in order: all days are shown before any is coloured.
    std::vector<Property> cellNotices;
    // The handler looks up the control's name because the model reports changes of all controls.
    // It writes to a local list, so it is removed right after the drawing and later draws add
    // nothing.
    const int subscription = model.subscribe([&](ControlId id, Property property) {
        if (model.get(id).name == "PC3D_number")
            cellNotices.push_back(property);
    });
    draw(MODE_MONTHLY, 4, 1995);
    model.unsubscribe(subscription);
    const auto firstBack = std::find(cellNotices.begin(), cellNotices.end(), Property::BackColour);
    // Without a single background notice the range checked next would be empty and none_of would
    // pass without proving anything.
    ASSERT_NE(firstBack, cellNotices.end());
    EXPECT_TRUE(std::none_of(firstBack, cellNotices.end(),
                             [](Property p) { return p == Property::Caption || p == Property::Visible; }));
    // FirstDayCol is read at each call, so the lambda fits the month drawn last. April 1995 starts
    // in column 5, which puts the 3rd in cell 7.
    auto back = [&](int day) { return get("PC3D_number", state.FirstDayCol + day - 1).back; };
    EXPECT_EQ(back(3), colours::Cyan);
    EXPECT_EQ(back(4), colours::LightGrey);
    EXPECT_EQ(back(5), colours::LightGrey);
    EXPECT_EQ(back(6), colours::Yellow);
    EXPECT_EQ(back(7), colours::LightGrey);
    EXPECT_EQ(back(8), colours::LightGrey);
    // The 31st of April is read like every day and its index is the last one kept, but it stays hidden.
    EXPECT_EQ(state.RvColorIndex, 4);
    // The cell is 5 + 30 = 35. It took the entry's magenta without being made visible.
    EXPECT_FALSE(get("PC3D_number", state.FirstDayCol + 30).visible);
    EXPECT_EQ(get("PC3D_number", state.FirstDayCol + 30).back, colours::Magenta);

    // An entry saved since the last drawing shows at the next one: nothing is kept between drawings.
    entry(1995, 4, 8, "2/new");
    draw(MODE_MONTHLY, 4, 1995);
    EXPECT_EQ(back(8), colours::Green);
    draw(MODE_MONTHLY, 5, 1995);
    // 31 May is the last day read and has no entry, so the index left by April's 31st gives way to
    // 0.
    EXPECT_EQ(state.RvColorIndex, 0);
    // May reads cells 0 to 30; cell 35, April's 31st, is outside it and keeps its colour, hidden.
    EXPECT_FALSE(get("PC3D_number", 35).visible);
    EXPECT_EQ(get("PC3D_number", 35).back, colours::Magenta);
}

// Spanish headers have two characters and the others three. The controls are numbered from Sunday
// but stand on the screen from Monday.
TEST_F(Views, MonthlyHeadersFollowTheLanguage) {
    struct Case {
        int language;
        std::vector<std::string> headers;
    };
    for (const Case& c : std::vector<Case>{
             {LANG_SPANISH, {"Lu", "Ma", "Mi", "Ju", "Vi", "Sá", "Do"}},
             {LANG_FRENCH, {"Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim"}},
             {English, {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
         }) {
        state.LanguageCode = c.language;
        draw(MODE_MONTHLY, 3, 1995);
        EXPECT_EQ(inScreenOrder("PC3D_day"), c.headers);
    }
}

TEST_F(Views, ClearCalHidesTheGridAndResetsColoursByColumn) {
    entry(1995, 3, 9, "3/cyan");
    clock.date = {1995, 3, 7};
    // Cleared from the monthly view and from the weekly one (which also clears the grid), with
    // today's cell black and a coloured cell to keep.
    for (std::string_view mode : {MODE_MONTHLY, MODE_WEEKLY}) {
        SCOPED_TRACE(mode);
        draw(MODE_MONTHLY, 3, 1995);
        // Drawing the weekly view in between fills its rows as well, so the check below can show
        // that ClearCal leaves them alone. It also sets FirstDayCol to a row; the monthly DrawCal
        // that follows puts back column 2.
        drawWeekOf({1995, 3, 7});
        state.ViewMode = MODE_MONTHLY;
        // DrawCal runs without ClearCal here so that the grid is full when the mode is switched
        // and the only clearing is the one being measured.
        DrawCal(view, 3, 1995);
        state.ViewMode = std::string(mode);
        // These are copies, since references into the model would show the values after the
        // clearing.
        std::vector<Control> before;
        for (int k = 0; k < 42; ++k)
            before.push_back(get("PC3D_number", k));
        std::vector<std::string> touched;
        // Records a control when it is outside the grid and its headers, or when anything but its
        // visibility or text colour changes. Names are kept so that a failure can say which
        // control it was.
        const int subscription = model.subscribe([&](ControlId id, Property property) {
            const std::string& name = model.get(id).name;
            if ((name != "PC3D_number" && name != "PC3D_day") ||
                (property != Property::Visible && property != Property::TextColour))
                touched.push_back(name);
        });
        ClearCal(view);
        model.unsubscribe(subscription);
        // Nothing but the grid's visibility and text colours: no caption, no background, no weekly row.
        EXPECT_TRUE(touched.empty()) << touched.front();
        EXPECT_TRUE(visibleCells().empty());
        for (int k = 0; k < 42; ++k) {
            // Columns 5 and 6 are Saturday and Sunday. Today's cell 8 is in column 1, so its black
            // has to return to blue.
            EXPECT_EQ(get("PC3D_number", k).textColour, k % 7 >= 5 ? colours::Red : colours::Blue) << k;
            EXPECT_EQ(get("PC3D_number", k).caption, before[k].caption) << k;
            EXPECT_EQ(get("PC3D_number", k).back, before[k].back) << k;
        }
        // The 9th is in cell 2 + 8 = 10. Its background survives the clearing, and only a later
        // drawing that reads this cell replaces it.
        EXPECT_EQ(get("PC3D_number", state.FirstDayCol + 8).back, colours::Cyan);
        for (int k = 1; k <= 7; ++k)
            EXPECT_EQ(get("PC3D_day", k).textColour, k == 1 || k == 7 ? colours::Red : colours::Blue) << k;
    }
}

// The year in the caption comes from DrawCal's argument and is set for any mode. The month name
// and the visible frame stay as the last known mode left them.
TEST_F(Views, UnknownModeOnlySetsTheCaption) {
    draw(MODE_MONTHLY, 3, 1995);
    state.ViewMode = "DAILY";
    DrawCal(view, 4, 1996);
    EXPECT_EQ(get("FM_cal").caption, "Dayscape [1996]");
    EXPECT_EQ(get("PC3D_month").caption, "March");
    EXPECT_EQ(frames(), std::vector<std::string>{"GB3D_cal"});
}

// Rows run from Monday to Sunday, and days outside today's month are hidden: for 3 March 1995 the
// first two rows are empty because the 1st is a Wednesday. The week number belongs to today, not
// to the rows, so 7 and 8 January show the same rows but weeks 1 and 2.
TEST_F(Views, WeeklyRowsShowTodaysWeekWithinItsMonth) {
    struct Case {
        Date today;
        int row;
        std::vector<int> rows;
        int week;
    };
    for (const Case& c : std::vector<Case>{
             {{1995, 3, 15}, 2, {13, 14, 15, 16, 17, 18, 19}, 11},
             {{1995, 3, 3}, 4, {0, 0, 1, 2, 3, 4, 5}, 9},
             {{1995, 5, 30}, 1, {29, 30, 31, 0, 0, 0, 0}, 22},
             {{1995, 1, 8}, 6, {2, 3, 4, 5, 6, 7, 8}, 2}, // weeks start on Sunday
             {{1995, 1, 7}, 5, {2, 3, 4, 5, 6, 7, 8}, 1},
             {{2000, 12, 31}, 6, {25, 26, 27, 28, 29, 30, 31}, 54},
         }) {
        SCOPED_TRACE(std::to_string(c.today.year) + "-" + std::to_string(c.today.month) + "-" +
                     std::to_string(c.today.day));
        drawWeekOf(c.today);
        // Here FirstDayCol holds today's row, 0 for Monday, and not the column of the 1st.
        EXPECT_EQ(state.FirstDayCol, c.row);
        EXPECT_EQ(weekRows(), c.rows);
        EXPECT_EQ(get("PC3D_NumWeek").caption, std::to_string(c.week));
        EXPECT_EQ(frames(), std::vector<std::string>{"GB3D_hebdo"});
        // Today's name and number are black, every other row keeps its colour by weekday.
        for (int r = 0; r < 7; ++r) {
            // Black for today wins over the weekend red, as on Sunday 8 January in row 6.
            const Colour expected = r == c.row ? colours::Black : r >= 5 ? colours::Red : colours::Blue;
            EXPECT_EQ(get("PC3D_hNum", r).textColour, expected) << r;
            EXPECT_EQ(get("PC3D_hDay", (r + 1) % 7 + 1).textColour, expected) << r;
        }
    }
    drawWeekOf({1995, 3, 15});
    EXPECT_EQ(get("PC3D_hMonth").caption, "March");
    EXPECT_EQ(get("PC3D_hNumMonth").caption, " 3");
    EXPECT_EQ(get("FM_cal").caption, "Dayscape [1995]");
    // The extra parentheses keep the commas of the braced list from being taken as separate macro
    // arguments.
    EXPECT_EQ(inScreenOrder("PC3D_hDay"),
              (std::vector<std::string>{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}));
    state.LanguageCode = LANG_SPANISH;
    drawWeekOf({1995, 3, 15});
    EXPECT_EQ(inScreenOrder("PC3D_hDay"),
              (std::vector<std::string>{"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"}));
}

TEST_F(Views, WeeklyNotesShowTheirColourAndText) {
    // 13 March 1995 is a Monday, so these five entries fill rows 0 to 4 and leave the weekend
    // without any.
    entry(1995, 3, 13, "2/Dentist 10:00");
    entry(1995, 3, 14, "2/");
    entry(1995, 3, 15, "9/odd colour");
    entry(1995, 3, 16, "3");
    // This note goes through the store's own writing, and the line break must come back unchanged
    // in the caption.
    store.WriteAppointment(1995, 3, 17, 4, "two\nlines");
    state.RvColorIndex = 1; // the weekly view leaves the editor's variable alone
    drawWeekOf({1995, 3, 15});
    EXPECT_EQ(state.RvColorIndex, 1);
    struct Row {
        Colour back;
        std::string note;
    };
    // Colour and text are taken separately: index 9 falls back to light grey but keeps its text,
    // "3" without a slash gives cyan and no text, and a missing entry gives light grey and no
    // text.
    const std::vector<Row> expected{{colours::Green, "Dentist 10:00"},
                                    {colours::Green, ""},
                                    {colours::LightGrey, "odd colour"},
                                    {colours::Cyan, ""},
                                    {colours::Magenta, "two\nlines"},
                                    {colours::LightGrey, ""},
                                    {colours::LightGrey, ""}};
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(get("PC3D_hRV", r).back, expected[r].back) << r;
        EXPECT_EQ(get("PC3D_hRV", r).caption, expected[r].note) << r;
    }
}

// In the weekly steps DrawCal is called without ClearCal, so the drawing itself has to remove the
// old marker and the old notes.
TEST_F(Views, TodayFollowsTheClockAcrossMidnight) {
    entry(1995, 3, 14, "1/last week");
    drawWeekOf({1995, 3, 18});
    EXPECT_EQ(get("PC3D_hRV", 1).caption, "last week");

    // Saturday to Sunday: same rows, the black marker moves down one row.
    clock.date = {1995, 3, 19};
    DrawCal(view, 3, 1995);
    // Drawing copies the clock's date into the state.
    EXPECT_EQ(state.TodayDay, 19);
    EXPECT_EQ(weekRows(), (std::vector<int>{13, 14, 15, 16, 17, 18, 19}));
    // Row 5 is Saturday, which returns to its weekend red. The name controls go by weekday: 7 for
    // Saturday and 1 for Sunday.
    EXPECT_EQ(get("PC3D_hNum", 5).textColour, colours::Red);
    EXPECT_EQ(get("PC3D_hDay", 7).textColour, colours::Red);
    EXPECT_EQ(get("PC3D_hNum", 6).textColour, colours::Black);
    EXPECT_EQ(get("PC3D_hDay", 1).textColour, colours::Black);

    // Sunday to Monday: a new week whose Tuesday has no note, so last week's note is gone.
    clock.date = {1995, 3, 20};
    DrawCal(view, 3, 1995);
    EXPECT_EQ(weekRows(), (std::vector<int>{20, 21, 22, 23, 24, 25, 26}));
    // Row 1 is now Tuesday the 21st. Both the text and the background must be reset for a day
    // without an entry, or last week's would stay on screen.
    EXPECT_EQ(get("PC3D_hRV", 1).caption, "");
    EXPECT_EQ(get("PC3D_hRV", 1).back, colours::LightGrey);
    EXPECT_EQ(get("PC3D_NumWeek").caption, "12");

    // The monthly view marks the new day too, and the state the editor reads follows.
    draw(MODE_MONTHLY, 3, 1995);
    clock.date = {1995, 3, 21};
    draw(MODE_MONTHLY, 3, 1995);
    // The list holds just the cell of the 21st, so the black of the 20th from the drawing before
    // is gone.
    EXPECT_EQ(blackCells(), std::vector<int>{state.FirstDayCol + 20});
    EXPECT_EQ((Date{state.TodayYear, state.TodayMonth, state.TodayDay}), (Date{1995, 3, 21}));
}

// The yearly drawing: the texts on one line of P_year.
class YearlyView : public Views {
protected:
    // A reference into the model: its contents change with the next drawing, so a test that
    // compares two drawings has to copy the first.
    const std::vector<TextItem>& drawing() const { return get("P_year").drawing; }
    std::vector<TextItem> line(int y) const {
        std::vector<TextItem> items;
        std::copy_if(drawing().begin(), drawing().end(), std::back_inserter(items),
                     [&](const TextItem& item) { return item.y == y; });
        return items;
    }
    // Day numbers of month m in drawing order.
    std::vector<TextItem> days(int month) const {
        // Month m is drawn at y = 200 * m + 210, from 410 for January to 2610 for December. The
        // label at x 20 and the month number at x 7700 are dropped. No day is lost with them,
        // since the last column, 36, is at 350 + 36 * 200 = 7550.
        std::vector<TextItem> items = line(200 * month + 210);
        std::erase_if(items, [](const TextItem& item) { return item.x == 20 || item.x == 7700; });
        return items;
    }
};

TEST_F(YearlyView, LaysOutTheYearOnSharedColumns) {
    clock.date = {1990, 6, 15};
    // Month 0 is enough here, as the yearly drawing covers all twelve months whatever it is given.
    draw(MODE_YEARLY, 0, 1995);
    EXPECT_EQ(frames(), std::vector<std::string>{"GB3D_year"});
    EXPECT_EQ(get("FM_cal").caption, "Dayscape [1995]");
    // Twelve labels, the title, 37 column initials, 365 days and twelve month numbers. 37 columns
    // hold any month: up to 6 empty ones before the 1st and then 31 days.
    ASSERT_EQ(drawing().size(), 12u + 1 + 37 + 365 + 12);
    EXPECT_EQ(drawing()[12], (TextItem{3500, 0, 10, true, colours::Black, " 1995"}));

    std::string initials;
    for (const TextItem& item : line(210)) {
        initials += item.text;
        // Each initial is a single byte, so the length of the text so far gives the column. The
        // initials stand 10 units to the right of the day numbers, except in the first column,
        // where both are at 350.
        const int j = static_cast<int>(initials.size()) - 1;
        EXPECT_EQ(item.x, j == 0 ? 350 : 200 * j + 360);
        EXPECT_EQ(item.colour, j % 7 >= 5 ? colours::Red : colours::Blue) << j;
        EXPECT_EQ(item.points, 7);
    }
    EXPECT_EQ(initials, "MTWTFSSMTWTFSSMTWTFSSMTWTFSSMTWTFSSMT");

    const std::vector<TextItem> january = line(410);
    // The label is drawn first on its line and the month number last, so front and back find them.
    EXPECT_EQ(january.front(), (TextItem{20, 410, 8, false, colours::Black, "Jan"}));
    EXPECT_EQ(january.back(), (TextItem{7700, 410, 7, false, colours::Black, " 1"}));
    // 1 January 1995 is a Sunday in column 6, which gives x = 350 + 6 * 200 = 1550. Day numbers
    // always have two digits here, while the month number has a leading blank.
    EXPECT_EQ(days(1).front(), (TextItem{1550, 410, 7, false, colours::Red, "01"}));
    EXPECT_EQ(days(1).back(), (TextItem{7550, 410, 7, false, colours::Blue, "31"}));
    EXPECT_EQ(days(1)[6].text, "07");
    EXPECT_EQ(days(1)[6].colour, colours::Red); // Saturday
    EXPECT_EQ(days(4).size(), 30u);
    EXPECT_EQ(days(4).back().text, "30");
    EXPECT_EQ(line(200 * 12 + 210).back(), (TextItem{7700, 2610, 7, false, colours::Black, " 12"}));

    // Size 8 for the month labels, 10 and bold for the title alone, 7 for all the rest, so the
    // drawing ends with bold off.
    for (std::size_t i = 0; i < drawing().size(); ++i) {
        const TextItem& item = drawing()[i];
        EXPECT_EQ(item.points, i < 12 ? 8 : i == 12 ? 10 : 7) << i << " " << item.text;
        EXPECT_EQ(item.bold, i == 12) << i << " " << item.text;
    }

    // Each column holds one weekday over the whole year.
    for (int m = 1; m <= 12; ++m) {
        for (const TextItem& day : days(m)) {
            // Turns x back into a column: (1550 - 350) / 200 = 6. The weekday then depends on the
            // column alone, whichever month it is.
            const int column = (day.x - 350) / 200;
            EXPECT_EQ(day.colour, column % 7 >= 5 ? colours::Red : colours::Blue) << m << " " << day.text;
        }
    }
}

// 1900 starts on a Monday, so its first day is at the left edge. It is divisible by 100 but not by
// 400 and has no 29 February, whereas 2000 has one.
TEST_F(YearlyView, MonthLengthsAndFirstColumns) {
    draw(MODE_YEARLY, 0, 1900);
    EXPECT_EQ(days(1).front().x, 350);
    EXPECT_EQ(days(2).size(), 28u);
    draw(MODE_YEARLY, 0, 2000);
    EXPECT_EQ(days(2).size(), 29u);
    EXPECT_EQ(days(2).back().text, "29");
}

TEST_F(YearlyView, TodayIsBlackOnlyInTheClocksYear) {
    clock.date = {1995, 3, 7};
    // Only the day numbers are searched, because the labels, the title and the month numbers are
    // black in every drawing.
    auto blackDays = [&] {
        std::vector<std::string> found;
        for (int m = 1; m <= 12; ++m) {
            for (const TextItem& day : days(m)) {
                if (day.colour == colours::Black)
                    found.push_back(std::to_string(m) + "/" + day.text);
            }
        }
        return found;
    };
    draw(MODE_YEARLY, 0, 1995);
    EXPECT_EQ(blackDays(), std::vector<std::string>{"3/07"});
    // The month and day of the clock exist in 1996 too, so only the year keeps 7 March from being
    // marked.
    draw(MODE_YEARLY, 0, 1996);
    EXPECT_TRUE(blackDays().empty());
}

TEST_F(YearlyView, RepaintingGivesTheSameDrawingWithoutChangeNotices) {
    draw(MODE_YEARLY, 0, 1995);
    // A copy, since drawing() refers to the list that the repaints below set again.
    const std::vector<TextItem> first = drawing();
    int notices = 0;
    model.subscribe([&](ControlId, Property) { ++notices; });
    DrawCal(view, 0, 1995);
    DrawCal(view, 0, 1995);
    EXPECT_EQ(drawing(), first);
    // An unchanged drawing must raise no notice: a listener that repaints on every notice would
    // otherwise set off the next repaint itself.
    EXPECT_EQ(notices, 0);

    // A new day changes the drawing, which is replaced, not added to.
    clock.date = {1995, 3, 7};
    DrawCal(view, 0, 1995);
    // The same number of items but a different list: 7 March has only changed its colour to black.
    // Appending would have doubled the size.
    EXPECT_EQ(drawing().size(), first.size());
    EXPECT_NE(drawing(), first);

    // In yearly mode ClearCal empties the whole drawing, unlike the monthly grid, whose cells keep
    // their captions and are only hidden.
    ClearCal(view);
    EXPECT_TRUE(drawing().empty());
}

TEST_F(YearlyView, FrenchLabelsAndInitials) {
    state.LanguageCode = LANG_FRENCH;
    draw(MODE_YEARLY, 0, 1995);
    // The label is the first item on its line. June and July are checked because a plain cut to
    // three characters would make both "Jui".
    EXPECT_EQ(line(200 * 6 + 210).front().text, "Jun");
    EXPECT_EQ(line(200 * 7 + 210).front().text, "Jul");
    std::string initials;
    for (const TextItem& item : line(210))
        initials += item.text;
    // The initials start with Monday, so the French week reads from L for Lundi to D for Dimanche.
    // Cutting by bytes is fine here, as none of these letters has an accent.
    EXPECT_EQ(initials.substr(0, 7), "LMMJVSD");
}

} // namespace
} // namespace dayscape
