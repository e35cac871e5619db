// SPDX-License-Identifier: GPL-3.0-or-later
#include "appointments/Editor.h"

#include "appointments/NoteEncoding.h"
#include "calendar/Dates.h"
#include "calendar/DayPaint.h"
#include "calendar/Descriptions.h"
#include "calendar/DrawCal.h"
#include "calendar/GridDays.h"
#include "core/Controls.h"
#include "core/PanelFrames.h"
#include "core/Types.h"
#include "core/Utf8.h"

namespace dayscape {

namespace {

constexpr int ColourCount = static_cast<int>(NoteColours.size());

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A check mark and the on value mark the chosen swatch beside its inset bevel, which alone is hard
// to see on the black panel and tells a screen reader nothing.
constexpr const char* ChosenMark = "\u2714";

void markSwatch(ControlModel& model, int colour, bool chosen) {
    model(controls::PC3D_color, colour)
        .setBevel(chosen ? Bevel::Inset : Bevel::Raised)
        .setValue(chosen ? -1 : 0)
        .setCaption(chosen ? ChosenMark : "");
}

void raiseAllSwatches(ControlModel& model) {
    for (int c = 0; c < ColourCount; ++c)
        markSwatch(model, c, false);
}

// The edited day, as the note field's name says it and as the grid's keyboard takes it.
Date editedDay(const MainState& s) {
    if (s.ViewMode == MODE_WEEKLY)
        return {s.ShownYear, s.ShownMonth, DayOfWeekRow(s, s.SelectedWeekCol)};
    return {s.ShownYear, s.ShownMonth, DayOfCell(s, s.SelectedCell)};
}

void hideMarker(ControlModel& model) {
    model(controls::I_rounded).setVisible(false);
    model(controls::S_rounded).setVisible(false);
}

void loadNote(ViewContext& view, const std::optional<AppointmentEntry>& entry) {
    ControlRef field = view.model(controls::T_rv);
    if (!entry) {
        view.state.RvColorIndex = 0;
        field.setText("");
        return;
    }
    const AppointmentEntry& parsed = *entry;
    // A digit beyond the five colours comes only from a hand-edited file; it opens as no colour.
    view.state.RvColorIndex = parsed.colourIndex < ColourCount ? parsed.colourIndex : 0;
    // Reads are cut already, but an odd hand-made escape can grow when written again.
    std::string note = FitNote(parsed.note);
    const int length = static_cast<int>(utf8::length(note));
    field.setText(std::move(note));
    // Selected whole, so that typing replaces it.
    field.setSelection(0, length);
}

void finishOpening(ViewContext& view) {
    ControlModel& model = view.model;
    markSwatch(model, view.state.RvColorIndex, true);
    const Date day = editedDay(view.state);
    model(controls::T_rv).setAccessibleName(NoteFieldName(view.state.LanguageCode, day.year, day.month, day.day));
    const Control& backdrop = model.get(controls::Image1);
    model(controls::T_rv).setWidth(backdrop.width - 300).setHeight(backdrop.height - 420);
    // The picture panel lies over the editor, so it has to go for the editor to be seen.
    model(controls::GB3D_rv).setVisible(true);
    model(controls::GB3D_Orbe).setVisible(false);
    model(controls::T_rv).focus();
    EnableFramesBehindPanel(model, false);
}

// The picture panel comes back where the editor was.
void hidePanel(ControlModel& model) {
    model(controls::GB3D_rv).setVisible(false);
    model(controls::GB3D_Orbe).setVisible(true);
}

bool isOpen(const ControlModel& model) { return model.get(controls::GB3D_rv).visible; }

// The keyboard goes back to the day that was edited, where the user left it.
void giveBackKeyboard(ViewContext& view) {
    const MainState& s = view.state;
    if (s.ViewMode == MODE_MONTHLY && s.KeyDay > 0)
        view.model(controls::PC3D_number, s.FirstDayCol + s.KeyDay - 1).focus();
    else if (s.ViewMode == MODE_WEEKLY && s.KeyRow >= 0)
        view.model(controls::PC3D_hRV, s.KeyRow).focus();
}

} // namespace

std::size_t EncodedNoteLength(std::string_view note) {
    return utf8::length(NoteNeedsEscape(note) ? std::string_view(EscapeNote(note)) : note);
}

std::string FitNote(std::string_view note) {
    // The stored length only grows as the note grows: plain characters count one each until the
    // first line break, from which on the whole note is escaped. So the longest beginning that fits
    // is found in one pass, each character costing what the store's own escaping makes of it.
    std::size_t plain = 0;
    std::size_t escaped = 0;
    bool escapedForm = false;
    std::size_t end = 0;
    for (std::size_t i = 0; i < note.size();) {
        std::size_t next = i + 1;
        while (next < note.size() && isContinuationByte(note[next]))
            ++next;
        const std::string_view character = note.substr(i, next - i);
        plain += 1;
        escaped += utf8::length(EscapeNote(character));
        escapedForm = escapedForm || NoteNeedsEscape(character);
        if ((escapedForm ? escaped : plain) > MaxStoredNoteLength)
            break;
        end = next;
        i = next;
    }
    // Half a Windows line break would come back as a stray carriage return.
    if (end < note.size() && end > 0 && note[end - 1] == '\r' && note[end] == '\n')
        --end;
    return std::string(note.substr(0, end));
}

void OpenEditorFromCell(ViewContext& view, int cell) {
    ControlModel& model = view.model;
    MainState& s = view.state;
    if (s.SelectedCell != -1)
        model(controls::PC3D_number, s.SelectedCell).setVisible(true);
    s.SelectedCell = cell;
    // The day clicked takes the keyboard, so it is there again when the editor closes.
    s.KeyYear = s.ShownYear;
    s.KeyMonth = s.ShownMonth;
    s.KeyDay = DayOfCell(s, cell);
    PlaceKeyboard(view);
    ControlRef number = model(controls::PC3D_number, cell);
    number.setVisible(false);
    // The day number over its ring, where the hidden cell was.
    model(controls::S_rounded)
        .setCaption(number->caption)
        .setLeft(number->left + 15)
        .setTop(number->top + 60)
        .setVisible(true);
    model(controls::I_rounded).setLeft(number->left + 90).setTop(number->top - 15).setVisible(true);
    const std::optional<AppointmentEntry> entry = view.notes.ReadNote(s.ShownYear, s.ShownMonth, DayOfCell(s, cell));
    raiseAllSwatches(model);
    loadNote(view, entry);
    finishOpening(view);
}

void OpenEditorFromWeekRow(ViewContext& view, int row) {
    MainState& s = view.state;
    raiseAllSwatches(view.model);
    s.SelectedWeekCol = row;
    s.KeyRow = row;
    PlaceKeyboard(view);
    const std::optional<AppointmentEntry> entry = view.notes.ReadNote(s.ShownYear, s.ShownMonth, DayOfWeekRow(s, row));
    loadNote(view, entry);
    finishOpening(view);
}

void ChooseNoteColour(ViewContext& view, int colour) {
    if (colour < 0 || colour >= ColourCount)
        return;
    markSwatch(view.model, view.state.RvColorIndex, false);
    view.state.RvColorIndex = colour;
    markSwatch(view.model, colour, true);
}

bool SaveNote(ViewContext& view, AppointmentStore& store) {
    ControlModel& model = view.model;
    MainState& s = view.state;
    // A save key pressed while the panel is closed has nothing to save.
    if (!isOpen(model))
        return true;
    // The field keeps within the limit as it is typed; cutting here as well keeps the repainted day
    // equal to what the next reading gives, whatever reached the field.
    const std::string note = FitNote(model.get(controls::T_rv).text);
    const bool monthly = s.ViewMode == MODE_MONTHLY && s.SelectedCell >= 0;
    const bool weekly = !monthly && s.ViewMode == MODE_WEEKLY && s.SelectedWeekCol >= 0;
    // The entry is written before anything on the screen changes: a day painted as saved must be saved.
    if (monthly &&
        !store.WriteAppointment(s.ShownYear, s.ShownMonth, DayOfCell(s, s.SelectedCell), s.RvColorIndex, note))
        return false;
    if (weekly &&
        !store.WriteAppointment(s.ShownYear, s.ShownMonth, DayOfWeekRow(s, s.SelectedWeekCol), s.RvColorIndex, note))
        return false;
    hidePanel(model);
    if (monthly) {
        hideMarker(model);
        const Date day = editedDay(s);
        ControlRef cell = model(controls::PC3D_number, s.SelectedCell);
        cell.setVisible(true);
        PaintMonthDay(cell, s.LanguageCode, day, AppointmentEntry{s.RvColorIndex, note});
        s.SelectedCell = -1;
    } else if (weekly) {
        const Date day = editedDay(s);
        PaintWeekDay(model(controls::PC3D_hRV, s.SelectedWeekCol), s.LanguageCode, day,
                     AppointmentEntry{s.RvColorIndex, note});
        s.SelectedWeekCol = -1;
    }
    EnableFramesBehindPanel(model, true);
    giveBackKeyboard(view);
    return true;
}

void CancelNote(ViewContext& view) {
    ControlModel& model = view.model;
    MainState& s = view.state;
    if (!isOpen(model))
        return;
    hidePanel(model);
    hideMarker(model);
    if (s.ViewMode == MODE_MONTHLY && s.SelectedCell >= 0)
        model(controls::PC3D_number, s.SelectedCell).setVisible(true);
    s.SelectedCell = -1;
    EnableFramesBehindPanel(model, true);
    giveBackKeyboard(view);
}

void LimitNoteText(ViewContext& view) {
    ControlRef field = view.model(controls::T_rv);
    std::string fitted = FitNote(field->text);
    if (fitted.size() == field->text.size())
        return;
    const int end = static_cast<int>(utf8::length(fitted));
    field.setText(std::move(fitted));
    field.setSelection(end, 0);
}

} // namespace dayscape
