// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The design tables of the main window FM_cal and of the about box F_about, as constant data that
// the compiler can check control names against (see core/Controls.h).

#include "core/Types.h"
#include "core/WeekColumns.h"
#include "platform/ControlModel.h"

#include <array>
#include <cstddef>
#include <span>

namespace dayscape {

namespace layout {

// Rows are collected by constexpr code so that the control arrays come from one loop each; a table
// that outgrows its capacity fails to compile.
template <std::size_t Capacity> struct TableBuilder {
    std::array<ControlSpec, Capacity> rows{};
    std::size_t count = 0;
    constexpr void add(const ControlSpec& row) { rows[count++] = row; }
};

template <std::size_t N, std::size_t Capacity>
constexpr std::array<ControlSpec, N> exactly(const TableBuilder<Capacity>& builder) {
    std::array<ControlSpec, N> table{};
    for (std::size_t i = 0; i < N; ++i)
        table[i] = builder.rows[i];
    return table;
}

// The Monday-first grid: the step is 960 twips except between Friday and Saturday (1080).
constexpr std::array<int, 7> GridLeft{720, 1680, 2640, 3600, 4560, 5640, 6600};

constexpr int weekRowTop(int row) { return 720 + 360 * row; }

// One control per row, so that the table reads as the window is laid out: clang-format would spread
// each row over a dozen lines.
// clang-format off
// The keyboard visits the button bar, then the calendar on display (one stop for the grid or the
// week list, whichever day holds the keyboard), then the options panel, then the editor.
constexpr int BarFocus = 0;
constexpr int GridFocus = BarFocus + 3;   // the 42 day cells
constexpr int WeekFocus = GridFocus + 42; // the seven week rows
constexpr int YearFocus = WeekFocus + 7;  // the yearly picture
constexpr int OptionsFocus = YearFocus + 1;
constexpr int EditorFocus = OptionsFocus + 8;

// Alt and the swatch's place pick a colour of the note.
constexpr std::array<std::string_view, 5> SwatchKeys{"Alt+1", "Alt+2", "Alt+3", "Alt+4", "Alt+5"};

constexpr FontSpec HeadingFont{"MS Sans Serif", 9.75, true};
constexpr FontSpec YearFont{"Courier New", 9.75, false};
constexpr FontSpec AboutTitleFont{"MS Sans Serif", 18, true};

constexpr auto buildMainWindow() {
    TableBuilder<128> t;
    using enum ControlKind;
    using colours::Black;
    using colours::LightGrey;

    t.add({.name = "FM_cal", .kind = Form, .width = 8280, .height = 6015, .caption = "Dayscape",
           .back = LightGrey, .text = Black, .picture = "icon_app"});

    // Top level, the top-most first. The three view frames share one rectangle, as do the three
    // upper-right frames: the options panel lies over the picture panel, the editor under it.
    t.add({.name = "GB3D_year", .kind = Frame3D, .left = 120, .top = 2520, .width = 8055, .height = 3375,
           .visible = false, .back = Black, .input = true});
    t.add({.name = "GB3D_hebdo", .kind = Frame3D, .left = 120, .top = 2520, .width = 8055, .height = 3375,
           .visible = false, .back = Black});
    t.add({.name = "GB3D_options", .kind = Frame3D, .left = 1080, .top = 0, .width = 7095, .height = 2415,
           .visible = false, .back = Black});
    t.add({.name = "GB3D_bar", .kind = Frame3D, .left = 120, .top = 0, .width = 855, .height = 2415,
           .back = Black});
    // Work surface of the wallpaper export, deliberately outside the client area.
    t.add({.name = "P2", .kind = PictureBox, .left = 8880, .top = 5040, .width = 615, .height = 615,
           .border = true});
    t.add({.name = "GB3D_Orbe", .kind = Frame3D, .left = 1080, .top = 0, .width = 7095, .height = 2415,
           .back = Black});
    t.add({.name = "GB3D_rv", .kind = Frame3D, .left = 1080, .top = 0, .width = 7095, .height = 2415,
           .visible = false, .caption = "Rendez Vous", .back = Black});
    t.add({.name = "GB3D_cal", .kind = Frame3D, .left = 120, .top = 2520, .width = 8055, .height = 3375,
           .visible = false, .back = Black, .input = true});
    // Holds the captured window picture during the export; outside the client area too.
    t.add({.name = "I_tv", .kind = Image, .left = 8880, .top = 4320, .width = 615, .height = 615});

    // Yearly view.
    t.add({.name = "P_year", .kind = PictureBox, .container = "GB3D_year", .left = 30, .top = 240,
           .width = 7965, .height = 2775, .back = LightGrey, .font = YearFont, .border = false,
           .focusOrder = YearFocus, .role = Role::Picture, .input = true});
    t.add({.name = "I_backYear", .kind = Image, .container = "GB3D_year", .left = 15, .top = 3080,
           .width = 300, .height = 300, .picture = "arrow_back", .role = Role::Button});
    t.add({.name = "I_nextYear", .kind = Image, .container = "GB3D_year", .left = 7740, .top = 3060,
           .width = 300, .height = 300, .picture = "arrow_next", .role = Role::Button});

    // Weekly view: row r is Monday + r.
    t.add({.name = "PC3D_hMonth", .kind = Panel3D, .container = "GB3D_hebdo", .left = 240, .top = 240,
           .width = 1695, .height = 255, .back = LightGrey, .text = Black, .bevel = Bevel::Inset,
           .role = Role::Heading});
    t.add({.name = "PC3D_hNumMonth", .kind = Panel3D, .container = "GB3D_hebdo", .left = 2040, .top = 240,
           .width = 615, .height = 255, .back = LightGrey, .text = Black, .bevel = Bevel::Inset});
    t.add({.name = "PC3D_NumWeek", .kind = Panel3D, .container = "GB3D_hebdo", .left = 7200, .top = 240,
           .width = 615, .height = 255, .back = LightGrey, .text = colours::Red, .bevel = Bevel::Inset});
    for (int k = 1; k <= 7; ++k) {
        const int row = ColumnOfWeekday(k);
        t.add({.name = "PC3D_hDay", .kind = Panel3D, .container = "GB3D_hebdo", .index = k, .left = 240,
               .top = weekRowTop(row), .width = 1215, .height = 255, .back = LightGrey,
               .text = ColumnColour(row), .bevel = Bevel::Inset});
    }
    for (int r = 0; r < 7; ++r)
        t.add({.name = "PC3D_hNum", .kind = Panel3D, .container = "GB3D_hebdo", .index = r, .left = 1560,
               .top = weekRowTop(r), .width = 375, .height = 255, .back = LightGrey, .text = ColumnColour(r),
               .bevel = Bevel::Inset});
    for (int r = 0; r < 7; ++r)
        t.add({.name = "PC3D_hRV", .kind = Panel3D, .container = "GB3D_hebdo", .index = r, .left = 2040,
               .top = weekRowTop(r), .width = 5775, .height = 255, .back = LightGrey, .text = Black,
               .bevel = Bevel::Inset, .align = Align::Left, .focusOrder = WeekFocus + r, .accessLetters = false,
               .role = Role::ListItem, .tabStop = false, .input = true});

    // Options panel.
    t.add({.name = "GB3D_change", .kind = Frame3D, .container = "GB3D_options", .left = 240, .top = 360,
           .width = 3135, .height = 1335, .caption = "&Change Year && Month"});
    t.add({.name = "S_Month", .kind = Panel3D, .container = "GB3D_change", .left = 240, .top = 360,
           .width = 1095, .height = 225, .caption = "Month", .back = LightGrey, .bevel = Bevel::None});
    t.add({.name = "S_year", .kind = Panel3D, .container = "GB3D_change", .left = 1680, .top = 360,
           .width = 1095, .height = 225, .caption = "Year", .back = LightGrey, .bevel = Bevel::None});
    t.add({.name = "T_month", .kind = Panel3D, .container = "GB3D_change", .left = 240, .top = 600,
           .width = 1095, .height = 255, .back = Black, .text = colours::Green, .bevel = Bevel::Inset});
    t.add({.name = "T_year", .kind = Panel3D, .container = "GB3D_change", .left = 1680, .top = 600,
           .width = 1095, .height = 255, .back = Black, .text = colours::Green, .bevel = Bevel::Inset});
    t.add({.name = "SV_month", .kind = HScrollBar, .container = "GB3D_change", .left = 240, .top = 860,
           .width = 1095, .height = 255, .minimum = 1, .maximum = 12, .value = 1, .largeChange = 1,
           .focusOrder = OptionsFocus, .input = true});
    t.add({.name = "SV_year", .kind = HScrollBar, .container = "GB3D_change", .left = 1680, .top = 855,
           .width = 1095, .height = 240, .minimum = 1900, .maximum = 9999, .value = 1900, .largeChange = 100,
           .focusOrder = OptionsFocus + 1, .input = true});
    t.add({.name = "GB3D_mode", .kind = Frame3D, .container = "GB3D_options", .left = 3480, .top = 360,
           .width = 2415, .height = 1335, .caption = "Mode"});
    constexpr std::array<std::string_view, 3> modeCaptions{"Weekly", "Monthly", "Yearly"};
    for (int m = 0; m < 3; ++m)
        t.add({.name = "RB3D_mode", .kind = Option3D, .container = "GB3D_mode", .index = m, .left = 600,
               .top = 240 + 360 * m, .width = 1575, .height = 255, .caption = modeCaptions[m],
               .focusOrder = OptionsFocus + 2 + m});
    t.add({.name = "Ch3D_WallPaper", .kind = Check3D, .container = "GB3D_options", .left = 600, .top = 1920,
           .width = 4935, .height = 315, .caption = "Update as Wall&Paper", .focusOrder = OptionsFocus + 5});
    t.add({.name = "B_ok_options", .kind = Command3D, .container = "GB3D_options", .left = 6120, .top = 480,
           .width = 615, .height = 495, .picture = "icon_ok", .focusOrder = OptionsFocus + 6,
           .keys = "Return; Enter"});
    t.add({.name = "B_esc_options", .kind = Command3D, .container = "GB3D_options", .left = 6120, .top = 1200,
           .width = 615, .height = 495, .picture = "icon_cancel", .focusOrder = OptionsFocus + 7, .keys = "Esc"});

    // Button bar.
    t.add({.name = "B_opt", .kind = Command3D, .container = "GB3D_bar", .left = 120, .top = 180, .width = 615,
           .height = 615, .picture = "icon_options", .focusOrder = BarFocus, .keys = "Ctrl+O"});
    t.add({.name = "B_about", .kind = Command3D, .container = "GB3D_bar", .left = 120, .top = 900, .width = 615,
           .height = 615, .picture = "icon_app", .focusOrder = BarFocus + 1, .keys = "Ctrl+I"});
    t.add({.name = "B_quit", .kind = Command3D, .container = "GB3D_bar", .left = 120, .top = 1680, .width = 615,
           .height = 615, .picture = "icon_quit", .focusOrder = BarFocus + 2, .keys = "Ctrl+Q"});

    // Background-picture panel; the logo takes the picture's place only while the wallpaper is drawn.
    t.add({.name = "I_cal", .kind = Image, .container = "GB3D_Orbe", .left = 120, .top = 180, .width = 6855,
           .height = 2115, .stretch = true});
    t.add({.name = "I_logo", .kind = Image, .container = "GB3D_Orbe", .left = 1200, .top = 240, .width = 5880,
           .height = 2100, .visible = false, .picture = "logo"});

    // Appointment editor. The note field comes before its backdrop so that it lies over the picture
    // it is written on (every control here is a real widget, so the table order is the stacking).
    t.add({.name = "T_rv", .kind = TextBox, .container = "GB3D_rv", .left = 270, .top = 390, .width = 4755,
           .height = 1395, .back = LightGrey, .text = colours::Blue, .border = false, .focusOrder = EditorFocus});
    t.add({.name = "Image1", .kind = Image, .container = "GB3D_rv", .left = 120, .top = 240, .width = 5055,
           .height = 1815, .picture = "note_backdrop"});
    for (int c = 0; c < static_cast<int>(NoteColours.size()); ++c)
        t.add({.name = "PC3D_color", .kind = Panel3D, .container = "GB3D_rv", .index = c, .left = 1560 + 480 * c,
               .top = 2040, .width = 375, .height = 255, .back = NoteColours[static_cast<std::size_t>(c)],
               .bevel = Bevel::Raised, .focusOrder = EditorFocus + 1 + c, .role = Role::RadioButton, .input = true,
               .keys = SwatchKeys[static_cast<std::size_t>(c)]});
    // Save and cancel as a dialog-like panel has them; Enter alone stays a line break in the note.
    t.add({.name = "B_ok", .kind = Command3D, .container = "GB3D_rv", .left = 6120, .top = 480, .width = 615,
           .height = 495, .picture = "icon_ok", .focusOrder = EditorFocus + 6,
           .keys = "Ctrl+Return; Ctrl+Enter; Ctrl+S"});
    t.add({.name = "B_esc", .kind = Command3D, .container = "GB3D_rv", .left = 6120, .top = 1200, .width = 615,
           .height = 495, .picture = "icon_cancel", .focusOrder = EditorFocus + 7, .keys = "Esc"});

    // Monthly view. The selection marker comes first so it lies over the grid: the ring, transparent
    // inside, is drawn around the day number like a marker stroke, also where it runs over the gaps
    // and the next cells.
    t.add({.name = "I_rounded", .kind = Image, .container = "GB3D_cal", .left = 120, .top = 840, .width = 480,
           .height = 480, .visible = false, .picture = "ring"});
    t.add({.name = "S_rounded", .kind = Label, .container = "GB3D_cal", .left = 120, .top = 600, .width = 615,
           .height = 255, .visible = false, .caption = "j", .back = LightGrey, .align = Align::Centre});
    t.add({.name = "PC3D_month", .kind = Panel3D, .container = "GB3D_cal", .left = 720, .top = 240, .width = 2655,
           .height = 255, .back = LightGrey, .text = Black, .bevel = Bevel::Inset, .role = Role::Heading});
    t.add({.name = "PC3D_NumMonth", .kind = Panel3D, .container = "GB3D_cal", .left = 6600, .top = 240,
           .width = 735, .height = 255, .back = LightGrey, .text = Black, .bevel = Bevel::Inset});
    for (int k = 1; k <= 7; ++k) {
        const int column = ColumnOfWeekday(k);
        t.add({.name = "PC3D_day", .kind = Panel3D, .container = "GB3D_cal", .index = k, .left = GridLeft[column],
               .top = 600, .width = 735, .height = 375, .back = LightGrey, .text = ColumnColour(column),
               .bevel = Bevel::Inset, .font = HeadingFont});
    }
    for (int i = 0; i < 42; ++i)
        t.add({.name = "PC3D_number", .kind = Panel3D, .container = "GB3D_cal", .index = i,
               .left = GridLeft[i % 7], .top = 1080 + 360 * (i / 7), .width = 735, .height = 255, .visible = false,
               .back = LightGrey, .text = ColumnColour(i % 7), .bevel = Bevel::Inset, .focusOrder = GridFocus + i,
               .role = Role::Cell, .tabStop = false, .input = true});
    t.add({.name = "I_back", .kind = Image, .container = "GB3D_cal", .left = 15, .top = 3080, .width = 300,
           .height = 300, .picture = "arrow_back", .role = Role::Button});
    t.add({.name = "I_next", .kind = Image, .container = "GB3D_cal", .left = 7740, .top = 3060, .width = 300,
           .height = 300, .picture = "arrow_next", .role = Role::Button});
    return t;
}

constexpr auto buildAboutBox() {
    TableBuilder<16> t;
    using enum ControlKind;
    using colours::LightGrey;

    t.add({.name = "F_about", .kind = Form, .width = 6000, .height = 6075, .caption = "A propos de",
           .back = LightGrey});

    t.add({.name = "Frame3D1", .kind = Frame3D, .left = 360, .top = 4120, .width = 5175, .height = 1000});
    t.add({.name = "Panel3D3", .kind = Panel3D, .left = 360, .top = 120, .width = 735, .height = 735,
           .bevel = Bevel::Inset});
    t.add({.name = "Panel3D2", .kind = Panel3D, .left = 360, .top = 1320, .width = 5175, .height = 990,
           .bevel = Bevel::Inset});
    t.add({.name = "PC3D_app", .kind = Panel3D, .left = 1200, .top = 120, .width = 4335, .height = 735,
           .text = colours::Blue, .bevel = Bevel::Inset, .font = AboutTitleFont});
    // Enter and Esc both press it.
    t.add({.name = "B_ok", .kind = Button, .left = 2400, .top = 5280, .width = 1215, .height = 375,
           .caption = "&OK", .focusOrder = 0});
    // Two flat lines of text between the title row and the picture panel, filled when the box opens.
    t.add({.name = "PC3D_text1", .kind = Panel3D, .left = 360, .top = 850, .width = 5175, .height = 240,
           .bevel = Bevel::None});
    t.add({.name = "PC3D_text2", .kind = Panel3D, .left = 2160, .top = 1050, .width = 1935, .height = 255,
           .bevel = Bevel::None});

    t.add({.name = "E_memory", .kind = Label, .container = "Frame3D1", .left = 120, .top = 720, .width = 4935,
           .height = 255, .back = LightGrey, .align = Align::Centre});
    t.add({.name = "E_cpu", .kind = Label, .container = "Frame3D1", .left = 120, .top = 240, .width = 4935,
           .height = 255, .back = LightGrey, .align = Align::Centre});
    t.add({.name = "E_mode", .kind = Label, .container = "Frame3D1", .left = 120, .top = 480, .width = 4935,
           .height = 255, .back = LightGrey, .align = Align::Centre});
    t.add({.name = "I_app", .kind = PictureBox, .container = "Panel3D3", .left = 120, .top = 120, .width = 495,
           .height = 495, .border = false});
    t.add({.name = "Picture1", .kind = PictureBox, .container = "Panel3D2", .left = 2280, .top = 60,
           .width = 2775, .height = 855, .picture = "about_banner", .border = false});
    t.add({.name = "Picture2", .kind = PictureBox, .container = "Panel3D2", .left = 600, .top = 240, .width = 495,
           .height = 495, .picture = "icon_app", .border = false});
    return t;
}

inline constexpr auto MainRows = buildMainWindow();
inline constexpr auto AboutRows = buildAboutBox();

// clang-format on

} // namespace layout

inline constexpr auto MainTable = layout::exactly<layout::MainRows.count>(layout::MainRows);
inline constexpr auto AboutTable = layout::exactly<layout::AboutRows.count>(layout::AboutRows);

// Every control of FM_cal, the form first.
std::span<const ControlSpec> MainWindowLayout();
// Every control of F_about, the form first.
std::span<const ControlSpec> AboutBoxLayout();

} // namespace dayscape
