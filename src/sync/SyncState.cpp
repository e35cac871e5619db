// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncState.h"

#include "appointments/NoteCommands.h"

#include <charconv>

namespace dayscape {

namespace {

// The reader compares this whole line, number included, so changing it makes it refuse every state
// file already written.
constexpr std::string_view Header = "dayscape-sync-state 1";
constexpr std::string_view End = "end";

// Tabs part the fields and line feeds end the lines, so neither may appear raw in a value. The
// backslash is doubled so that a text holding a real backslash followed by n does not come back as
// a line break.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\0': out += "\\0"; break;
        default: out += c; break;
        }
    }
    return out;
}

// The exact inverse of escaped(). An unknown letter after a backslash, or a backslash at the very
// end, gives nothing instead of a guess, and ReadSyncState then refuses the whole text.
std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the letter after the backslash; the loop's own increment then moves past the
        // pair.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '0': out += '\0'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

// Empty fields are kept, so an item without an etag still has its full count. An empty line gives
// one empty field, which means fields[0] always exists. The views point into the line and must not
// outlive its text.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == line.npos ? line.npos : tab - start));
        if (tab == line.npos)
            return fields;
        start = tab + 1;
    }
}

} // namespace

std::string WriteSyncState(const SyncState& state) {
    std::string out(Header);
    out += '\n';
    out += "url\t" + escaped(state.url) + '\n';
    out += "token\t" + escaped(state.syncToken) + '\n';
    out += "ctag\t" + escaped(state.ctag) + '\n';
    for (const SyncedItem& item : state.items) {
        out += "item\t" + escaped(item.href) + '\t' + escaped(item.etag) + '\t' + escaped(item.uid) + '\t';
        // A dash stands for an event that is no note; the reader turns it back into an empty day.
        out += item.day ? IsoDate(*item.day) : std::string("-");
        out += '\t' + std::to_string(item.note.colour) + '\t' + escaped(item.note.text) + '\n';
    }
    // A file cut short by a full disk lacks this line, and is not taken for a pairing that lost items.
    out += End;
    out += '\n';
    return out;
}

std::optional<SyncState> ReadSyncState(std::string_view text) {
    SyncState state;
    std::size_t start = 0;
    bool first = true;
    bool ended = false;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // Every line must end in a line feed, the last one included: a text cut right after "end"
        // is refused.
        if (end == text.npos)
            return std::nullopt;
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (first) {
            if (line != Header)
                return std::nullopt;
            first = false;
            continue;
        }
        // Nothing may follow the end line, not even an empty line.
        if (ended)
            return std::nullopt;
        if (line == End) {
            ended = true;
            continue;
        }
        const std::vector<std::string_view> fields = fieldsOf(line);
        std::vector<std::string> values;
        // Starts at 1 because field 0 is the keyword, which is compared as it stands, without
        // unescaping.
        for (std::size_t i = 1; i < fields.size(); ++i) {
            std::optional<std::string> value = unescaped(fields[i]);
            if (!value)
                return std::nullopt;
            values.push_back(std::move(*value));
        }
        // The number of values is checked with the keyword, so the indexes below stay in range.
        // These lines may come in any order; a missing one leaves its field empty, and the last of
        // a repeated one wins.
        if (fields[0] == "url" && values.size() == 1) {
            state.url = values[0];
        } else if (fields[0] == "token" && values.size() == 1) {
            state.syncToken = values[0];
        } else if (fields[0] == "ctag" && values.size() == 1) {
            state.ctag = values[0];
        } else if (fields[0] == "item" && values.size() == 6) {
            // Values follow the order of the writer: href, etag, uid, day, colour, text. The
            // colour starts at 0 and is set once its field has been checked.
            SyncedItem item{values[0], values[1], values[2], std::nullopt, {values[5], 0}};
            if (values[3] != "-") {
                item.day = ParseIsoDate(values[3]);
                if (!item.day)
                    return std::nullopt;
            }
            // Exactly one digit from 0 to 4 passes: "3" becomes 3, while "12", "5" and an empty
            // field refuse the whole state.
            const std::string& colour = values[4];
            if (colour.size() != 1 || colour[0] < '0' || colour[0] > '4')
                return std::nullopt;
            item.note.colour = colour[0] - '0';
            state.items.push_back(std::move(item));
        } else {
            return std::nullopt;
        }
    }
    // Also refuses an empty text, which never enters the loop.
    if (!ended)
        return std::nullopt;
    return state;
}

} // namespace dayscape
