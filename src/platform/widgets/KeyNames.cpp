// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/KeyNames.h"

#include <array>
#include <utility>

namespace dayscape::qt {

namespace {

// Translates a Qt key press into the logic's key and modifiers by searching this table in order.
// Return and the keypad's Enter both become Key::Enter. An unlisted key gives an empty chord,
// which ControlInput::eventFilter leaves to Qt's normal handling.
constexpr std::array<std::pair<Key, Qt::Key>, 23> Keys{{
    {Key::Left, Qt::Key_Left},   {Key::Right, Qt::Key_Right},   {Key::Up, Qt::Key_Up},
    {Key::Down, Qt::Key_Down},   {Key::PageUp, Qt::Key_PageUp}, {Key::PageDown, Qt::Key_PageDown},
    {Key::Home, Qt::Key_Home},   {Key::End, Qt::Key_End},       {Key::Enter, Qt::Key_Return},
    {Key::Enter, Qt::Key_Enter}, {Key::Space, Qt::Key_Space},   {Key::Escape, Qt::Key_Escape},
    {Key::F1, Qt::Key_F1},       {Key::Digit1, Qt::Key_1},      {Key::Digit2, Qt::Key_2},
    {Key::Digit3, Qt::Key_3},    {Key::Digit4, Qt::Key_4},      {Key::Digit5, Qt::Key_5},
    {Key::O, Qt::Key_O},         {Key::I, Qt::Key_I},           {Key::Q, Qt::Key_Q},
    {Key::S, Qt::Key_S},         {Key::None, Qt::Key_unknown},
}};

} // namespace

KeyChord chordOf(const QKeyEvent& event) {
    KeyChord chord;
    for (const auto& [key, qtKey] : Keys) {
        // The Key::None row is skipped, so Qt::Key_unknown ends as an empty chord like an unlisted
        // key.
        if (key != Key::None && event.key() == qtKey) {
            chord.key = key;
            break;
        }
    }
    if (chord.key == Key::None)
        return {};
    // The keypad flag only says where the key is; it changes nothing of its meaning.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    // Modifiers add up: Ctrl+Shift+S gives Key::S with both Ctrl and Shift set.
    if (mods & Qt::ControlModifier)
        chord.modifiers |= modifiers::Ctrl;
    if (mods & Qt::AltModifier)
        chord.modifiers |= modifiers::Alt;
    if (mods & Qt::ShiftModifier)
        chord.modifiers |= modifiers::Shift;
    // Meta discards the whole chord, not just the modifier; otherwise Meta+S would pass for a
    // plain S.
    if (mods & Qt::MetaModifier)
        return {};
    return chord;
}

} // namespace dayscape::qt
