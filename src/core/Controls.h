// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names the logic gives the controls of the design tables. Each is checked by the compiler
// against its table (the name is there, of that kind, and an array has those elements in index
// order) and carries its row, so reaching a control needs no search by name. A name that is not in
// the table, or of another kind, stops the build at its declaration.

#include "core/MainWindowLayout.h"

#include <span>
#include <string_view>

namespace dayscape {

namespace controls::check {

// Called only when a declaration below does not match its table, so that the build stops there.
void controlIsNotInTheTable();
// These functions are not constexpr, so a consteval function that reaches a call to one yields no
// constant, and the compiler's error points to the function's name. They need no definition, as no
// running code calls them.
void controlHasAnotherKind();
void controlArrayDiffersFromTheTable();

// The search runs in the compiler, so its length costs nothing at run time. The first row with the
// name decides; later rows are not looked at.
consteval ControlName single(std::span<const ControlSpec> table, std::string_view name, ControlKind kind) {
    for (std::size_t row = 0; row < table.size(); ++row) {
        if (table[row].name != name)
            continue;
        if (table[row].kind != kind)
            controlHasAnotherKind();
        // Index -1 marks a control that stands alone. An array element has its own index and must
        // be declared with array() instead.
        if (table[row].index != -1)
            controlArrayDiffersFromTheTable();
        // The row number becomes the id, so moving rows in the table changes the ids at the next
        // build without any edit here.
        return {name, static_cast<ControlId>(row), -1};
    }
    controlIsNotInTheTable();
    // No declaration ever receives this value, because the call before it has already ended the
    // constant evaluation.
    return {};
}

// Expects the elements in adjacent rows with indexes rising by one from firstIndex. PC3D_hDay,
// declared with 1 and 7, needs seven rows in a line with indexes 1 to 7.
consteval ControlArrayName array(std::span<const ControlSpec> table, std::string_view name, ControlKind kind,
                                 int firstIndex, int count) {
    std::size_t first = 0;
    // The bound is tested before the row is read. If the name is missing, first ends at
    // table.size().
    while (first < table.size() && table[first].name != name)
        ++first;
    // Covers both a missing name and an array that would run past the end of the table. It must
    // precede the loop below, which reads count rows without testing the bound again.
    if (first + static_cast<std::size_t>(count) > table.size())
        controlIsNotInTheTable();
    for (int k = 0; k < count; ++k) {
        const ControlSpec& row = table[first + static_cast<std::size_t>(k)];
        // The name is compared again for each row, since only the first one was matched by the
        // search.
        if (row.name != name || row.index != firstIndex + k)
            controlArrayDiffersFromTheTable();
        if (row.kind != kind)
            controlHasAnotherKind();
    }
    // No further element anywhere in the table.
    for (std::size_t row = first + static_cast<std::size_t>(count); row < table.size(); ++row) {
        // Rows before first need no look, as the search passed them without finding the name. This
        // catches a count set too low: a declaration of 6 for seven elements stops here at the
        // seventh.
        if (table[row].name == name)
            controlArrayDiffersFromTheTable();
    }
    // Only the first row is kept. The checks above guarantee that element i lies at row first + i
    // - firstIndex, so element 3 of PC3D_hDay is two rows after element 1.
    return {name, static_cast<ControlId>(first), firstIndex, count};
}

} // namespace controls::check

namespace controls {

using enum ControlKind;
using check::array;
using check::single;

// The controls of the main window FM_cal, in table order.
// clang-format off
inline constexpr ControlName      FM_cal         = single(MainTable, "FM_cal",         Form);
// One of the three view frames, with GB3D_hebdo and GB3D_cal, of which showOnlyFrame leaves just
// one visible. It tells them apart by id.
inline constexpr ControlName      GB3D_year      = single(MainTable, "GB3D_year",      Frame3D);
inline constexpr ControlName      GB3D_hebdo     = single(MainTable, "GB3D_hebdo",     Frame3D);
inline constexpr ControlName      GB3D_options   = single(MainTable, "GB3D_options",   Frame3D);
inline constexpr ControlName      GB3D_bar       = single(MainTable, "GB3D_bar",       Frame3D);
inline constexpr ControlName      P2             = single(MainTable, "P2",             PictureBox);
inline constexpr ControlName      GB3D_Orbe      = single(MainTable, "GB3D_Orbe",      Frame3D);
inline constexpr ControlName      GB3D_rv        = single(MainTable, "GB3D_rv",        Frame3D);
inline constexpr ControlName      GB3D_cal       = single(MainTable, "GB3D_cal",       Frame3D);
inline constexpr ControlName      I_tv           = single(MainTable, "I_tv",           Image);
// Carries the yearly view as a list of texts. DrawYearly compares the whole list and replaces it
// only when something differs, so a repaint does not cause another.
inline constexpr ControlName      P_year         = single(MainTable, "P_year",         PictureBox);
inline constexpr ControlName      I_backYear     = single(MainTable, "I_backYear",     Image);
inline constexpr ControlName      I_nextYear     = single(MainTable, "I_nextYear",     Image);
inline constexpr ControlName      PC3D_hMonth    = single(MainTable, "PC3D_hMonth",    Panel3D);
inline constexpr ControlName      PC3D_hNumMonth = single(MainTable, "PC3D_hNumMonth", Panel3D);
// Shows the week of today, taken from the clock reading passed to DrawWeekly, even when another
// month is on display.
inline constexpr ControlName      PC3D_NumWeek   = single(MainTable, "PC3D_NumWeek",   Panel3D);
// Indexed by weekday number, 1 for Sunday, not by row. DrawWeekly converts with WeekdayOfColumn,
// so row 0, Monday, uses element 2.
inline constexpr ControlArrayName PC3D_hDay      = array(MainTable, "PC3D_hDay",      Panel3D,    1, 7);
// Indexed by row from 0 for Monday, unlike PC3D_hDay, so the two must not share a loop variable
// without conversion.
inline constexpr ControlArrayName PC3D_hNum      = array(MainTable, "PC3D_hNum",      Panel3D,    0, 7);
// Indexed by row like PC3D_hNum. A row whose day falls outside the shown month is hidden, and
// PlaceWeeklyKeyboard reads that visibility to decide whether the keyboard may stay, so visibility
// must be set before it runs.
inline constexpr ControlArrayName PC3D_hRV       = array(MainTable, "PC3D_hRV",       Panel3D,    0, 7);
inline constexpr ControlName      GB3D_change    = single(MainTable, "GB3D_change",    Frame3D);
inline constexpr ControlName      S_Month        = single(MainTable, "S_Month",        Panel3D);
inline constexpr ControlName      S_year         = single(MainTable, "S_year",         Panel3D);
inline constexpr ControlName      T_month        = single(MainTable, "T_month",        Panel3D);
inline constexpr ControlName      T_year         = single(MainTable, "T_year",         Panel3D);
inline constexpr ControlName      SV_month       = single(MainTable, "SV_month",       HScrollBar);
inline constexpr ControlName      SV_year        = single(MainTable, "SV_year",        HScrollBar);
inline constexpr ControlName      GB3D_mode      = single(MainTable, "GB3D_mode",      Frame3D);
inline constexpr ControlArrayName RB3D_mode      = array(MainTable, "RB3D_mode",      Option3D,   0, 3);
inline constexpr ControlName      Ch3D_WallPaper = single(MainTable, "Ch3D_WallPaper", Check3D);
inline constexpr ControlName      Ch3D_Remind    = single(MainTable, "Ch3D_Remind",    Check3D);
inline constexpr ControlName      B_ok_options   = single(MainTable, "B_ok_options",   Command3D);
inline constexpr ControlName      B_esc_options  = single(MainTable, "B_esc_options",  Command3D);
inline constexpr ControlName      B_opt          = single(MainTable, "B_opt",          Command3D);
inline constexpr ControlName      B_about        = single(MainTable, "B_about",        Command3D);
inline constexpr ControlName      B_quit         = single(MainTable, "B_quit",         Command3D);
inline constexpr ControlName      I_cal          = single(MainTable, "I_cal",          Image);
inline constexpr ControlName      I_logo         = single(MainTable, "I_logo",         Image);
inline constexpr ControlName      T_rv           = single(MainTable, "T_rv",           TextBox);
inline constexpr ControlName      Image1         = single(MainTable, "Image1",         Image);
// Elements 0 to 4, the same range as the colour indexes SetNote accepts. The count is written out
// here, so a change to the size of NoteColours does not carry over by itself.
inline constexpr ControlArrayName PC3D_color     = array(MainTable, "PC3D_color",     Panel3D,    0, 5);
inline constexpr ControlName      B_ok           = single(MainTable, "B_ok",           Command3D);
inline constexpr ControlName      B_esc          = single(MainTable, "B_esc",          Command3D);
inline constexpr ControlName      I_rounded      = single(MainTable, "I_rounded",      Image);
inline constexpr ControlName      S_rounded      = single(MainTable, "S_rounded",      Label);
inline constexpr ControlName      PC3D_month     = single(MainTable, "PC3D_month",     Panel3D);
inline constexpr ControlName      PC3D_NumMonth  = single(MainTable, "PC3D_NumMonth",  Panel3D);
inline constexpr ControlArrayName PC3D_day       = array(MainTable, "PC3D_day",       Panel3D,    1, 7);
// Elements 0 to 41 cover every cell CellOfDay can give for a real day: with FirstDayCol at most 6,
// day 31 falls in cell 6 + 31 - 1 = 36.
inline constexpr ControlArrayName PC3D_number    = array(MainTable, "PC3D_number",    Panel3D,    0, 42);
inline constexpr ControlName      I_back         = single(MainTable, "I_back",         Image);
inline constexpr ControlName      I_next         = single(MainTable, "I_next",         Image);
// clang-format on

// The controls of the about box F_about.
namespace about {
// clang-format off
inline constexpr ControlName      F_about        = single(AboutTable, "F_about",        Form);
// Ids in this namespace count from the first row of AboutTable and can equal those of main window
// controls, so they are meaningful only together with that table.
inline constexpr ControlName      Frame3D1       = single(AboutTable, "Frame3D1",       Frame3D);
inline constexpr ControlName      Panel3D3       = single(AboutTable, "Panel3D3",       Panel3D);
inline constexpr ControlName      Panel3D2       = single(AboutTable, "Panel3D2",       Panel3D);
inline constexpr ControlName      PC3D_app       = single(AboutTable, "PC3D_app",       Panel3D);
// The main window has a B_ok too, of kind Command3D. The nested namespace keeps the two apart, and
// inside it the plain name means this one.
inline constexpr ControlName      B_ok           = single(AboutTable, "B_ok",           Button);
inline constexpr ControlName      PC3D_text1     = single(AboutTable, "PC3D_text1",     Panel3D);
inline constexpr ControlName      PC3D_text2     = single(AboutTable, "PC3D_text2",     Panel3D);
inline constexpr ControlName      E_memory       = single(AboutTable, "E_memory",       Label);
inline constexpr ControlName      E_cpu          = single(AboutTable, "E_cpu",          Label);
inline constexpr ControlName      E_mode         = single(AboutTable, "E_mode",         Label);
inline constexpr ControlName      I_app          = single(AboutTable, "I_app",          PictureBox);
inline constexpr ControlName      Picture1       = single(AboutTable, "Picture1",       PictureBox);
inline constexpr ControlName      Picture2       = single(AboutTable, "Picture2",       PictureBox);
// clang-format on
} // namespace about

} // namespace controls

} // namespace dayscape
