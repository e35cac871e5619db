// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/Dates.h"
#include "calendar/Descriptions.h"
#include "calendar/Names.h"
#include "calendar/Views.h"
#include "core/Controls.h"

namespace dayscape::views {

namespace {

constexpr int Columns = 37;
constexpr int ColumnStep = 200;
// The labels and the month numbers keep two pixels clear of their neighbours: with today's fonts, set
// closer, a label touched the day beside it ("May01") and the numbers 10 to 12 lost their last pixel
// at the picture's right edge.
constexpr int LabelLeft = 20;
constexpr int DayLeft = 350;
constexpr int MonthNumberLeft = 7700;

int lineTop(int month) { return 200 * month + 210; }

std::string twoDigits(int day) { return (day < 10 ? "0" : "") + std::to_string(day); }

} // namespace

std::vector<TextItem> YearlyDrawing(int languageCode, int year, Date today) {
    std::vector<TextItem> items;
    items.reserve(12 + 1 + Columns + 12 * 32);
    for (int m = 1; m <= 12; ++m)
        items.push_back({LabelLeft, lineTop(m), 8, false, colours::Black, MonthLabel(languageCode, m)});
    items.push_back({3500, 0, 10, true, colours::Black, numberText(year)});

    // The initials sit 10 units right of the day numbers below them, except in the first column.
    for (int j = 0; j < Columns; ++j) {
        const int column = j % 7;
        items.push_back({j == 0 ? DayLeft : ColumnStep * j + DayLeft + 10, 210, 7, false, ColumnColour(column),
                         GetDay(languageCode, WeekdayOfColumn(column), 1)});
    }

    // Every month line shares the 37 columns, so a column holds the same weekday all year.
    for (int m = 1; m <= 12; ++m) {
        const int firstColumn = ColumnOfWeekday(WeekdayOf(year, m, 1));
        const int days = DaysInMonth(year, m);
        for (int d = 1; d <= days; ++d) {
            const int column = firstColumn + d - 1;
            const Colour colour = Date{year, m, d} == today ? colours::Today : ColumnColour(column % 7);
            items.push_back({ColumnStep * column + DayLeft, lineTop(m), 7, false, colour, twoDigits(d)});
        }
        items.push_back({MonthNumberLeft, lineTop(m), 7, false, colours::Black, numberText(m)});
    }
    return items;
}

void DrawYearly(ViewContext& view, int year, Date today) {
    showOnlyFrame(view.model, controls::GB3D_year);
    ControlRef picture = view.model(controls::P_year);
    setAccessibleName(picture, YearText(view.state.LanguageCode, year));
    // Every repaint draws without clearing first: the drawing is replaced only when it changes, so
    // it never grows and an unchanged repaint sends no change notice.
    std::vector<TextItem> items = YearlyDrawing(view.state.LanguageCode, year, today);
    if (picture->drawing == items)
        return;
    picture.clearDrawing();
    for (TextItem& item : items)
        picture.drawText(std::move(item));
}

void ClearYearly(ViewContext& view) { view.model(controls::P_year).clearDrawing(); }

} // namespace dayscape::views
