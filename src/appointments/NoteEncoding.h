// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Notes on one line of the settings file.
//
// An entry is the colour digit, a separator and the note. A note without line breaks (and without
// NUL, which would end the value) is stored exactly as typed after the usual "/" separator, so
// "2/Dentist 10:00" stays what other readers of the file expect. Any other note is escaped and
// marked by a backslash as separator instead of the slash: "\\" stands for a backslash, "\n" for a
// line feed, "\r" for a carriage return and "\0" for NUL. Readers that skip the second character
// whatever it is still see the escaped note text, and no typed note can pass for an escaped one,
// because only escaped notes use the backslash separator.
//
// Nothing else needs escaping: the value follows an eight-digit key and "=", so brackets, equal
// signs, semicolons and quotes inside it cannot start a section, a key or a comment, and a value
// starting with the colour digit is never stripped of quotes or leading blanks. Blanks at the very
// end of the value are trimmed by the reader and may be lost.

#include <string>
#include <string_view>

namespace dayscape {

// The separator that marks an escaped note.
inline constexpr char EscapedNoteSeparator = '\\';

// Whether the note must be escaped to stay on one line and read back as typed.
bool NoteNeedsEscape(std::string_view note);
// The note with backslashes, line breaks and NUL written as two-character escapes.
std::string EscapeNote(std::string_view note);
// Reverses EscapeNote. An unknown escape is kept as it stands; a lone backslash at the end (left
// when the read size cut an escape in two) is dropped.
std::string UnescapeNote(std::string_view escaped);

} // namespace dayscape
