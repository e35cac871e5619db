// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/DayPaint.h"

#include "calendar/Dates.h"
#include "calendar/Descriptions.h"
#include "calendar/Views.h"

#include <string>

namespace dayscape {

void PaintMonthDay(ControlRef cell, int languageCode, Date day, const std::optional<AppointmentEntry>& entry) {
    // A day without an entry takes colour index 0, the same index an entry gets when its first
    // character is not a digit.
    views::setBackColour(cell, GetColor(entry ? entry->colourIndex : 0));
    DescribeDay(cell, languageCode, day.year, day.month, day.day, entry ? entry->note : std::string());
}

void PaintWeekDay(ControlRef row, int languageCode, Date day, const std::optional<AppointmentEntry>& entry) {
    // An absent entry bypasses GetColor here, whereas PaintMonthDay falls back to index 0.
    views::setBackColour(row, entry ? GetColor(entry->colourIndex) : colours::LightGrey);
    views::setCaption(row, entry ? entry->note : std::string());
    // An empty note also makes DescribeDay drop the tooltip.
    DescribeDay(row, languageCode, day.year, day.month, day.day, entry ? entry->note : std::string());
}

} // namespace dayscape
