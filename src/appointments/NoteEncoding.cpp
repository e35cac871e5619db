// SPDX-License-Identifier: GPL-3.0-or-later
#include "appointments/NoteEncoding.h"

namespace dayscape {

// Writes a note as a single line and reads it back. NoteNeedsEscape finds the characters that
// force the escaped form; a backslash alone does not, though EscapeNote doubles it so that
// UnescapeNote can tell it from an escape. The search set is given its length because it contains
// NUL.
bool NoteNeedsEscape(std::string_view note) { return note.find_first_of(std::string_view("\r\n\0", 3)) != note.npos; }

std::string EscapeNote(std::string_view note) {
    std::string out;
    out.reserve(note.size() + note.size() / 8 + 2);
    for (char c : note) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string UnescapeNote(std::string_view escaped) {
    std::string out;
    out.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 == escaped.size())
            break;
        // Consuming both characters keeps a doubled backslash followed by n from turning into a
        // line feed.
        switch (const char next = escaped[++i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '0': out += '\0'; break;
        default:
            out += '\\';
            out += next;
            break;
        }
    }
    return out;
}

} // namespace dayscape
