// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the INI parser and the one-key edit behind every saved setting and note.
//
// Each input is taken as the bytes of a settings file. The target parses it, reads a few keys, then
// sets one key (its section, name and value derived from the input) and checks that the edit kept
// every line it had no business touching, byte for byte, and that every other key still reads the
// same. Any such loss aborts, as do crashes and sanitizer reports.
//
// Built only with clang, in a folder of its own:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DDAYSCAPE_FUZZ=ON
//   cmake --build build-fuzz --target profile_fuzzer
// A long run by hand, on a copy of the corpus so the committed one does not grow:
//   cp -r tests/fuzz/corpus /tmp/profile-corpus
//   build-fuzz/fuzz/profile_fuzzer -max_len=4096 -timeout=10 -jobs=4 -workers=4 \
//       -max_total_time=3600 /tmp/profile-corpus
// A crash is replayed with: build-fuzz/fuzz/profile_fuzzer crash-<hash>

#include "core/Utf8.h"
#include "platform/linux/IniFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using dayscape::IniFile;

[[noreturn]] void lost(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "profile_fuzzer: %s: [%.*s]\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

struct Line {
    std::string_view content;
    std::string_view end; // "", "\n", "\r" or "\r\n"
};

// The file's lines as the parser sees them: a line ends at CR LF, LF or CR.
std::vector<Line> linesOf(std::string_view bytes) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = pos;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        std::size_t next = end;
        if (next < bytes.size())
            next += (bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n') ? 2 : 1;
        lines.push_back({bytes.substr(pos, end - pos), bytes.substr(end, next - end)});
        pos = next;
    }
    return lines;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The names the profile service agrees to write (it refuses the others before editing anything),
// and that read back as themselves.
bool writableName(std::string_view name, bool isSection) {
    if (name.find_first_of(std::string_view("\r\n\0", 3)) != name.npos || name != trimmed(name))
        return false;
    if (isSection)
        return name.find(']') == name.npos;
    return name.find('=') == name.npos && !name.starts_with('[') && !name.starts_with(';');
}

// Section and key names that appear in the file, found without the parser under test.
void namesOf(const std::vector<Line>& lines, std::vector<std::string>& sections, std::vector<std::string>& keys) {
    for (const Line& l : lines) {
        std::string_view line = trimmed(l.content);
        if (line.starts_with('[')) {
            std::size_t close = line.rfind(']');
            if (close == line.npos)
                close = line.size();
            if (sections.size() < 16)
                sections.emplace_back(trimmed(line.substr(1, close - 1)));
        } else if (!line.starts_with(';')) {
            if (const std::size_t equals = line.find('='); equals != line.npos && keys.size() < 32)
                keys.emplace_back(trimmed(line.substr(0, equals)));
        }
    }
}

std::uint64_t hashOf(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// Every line of before is in after, in order and unchanged, but for the key's own line (when the key
// was there) or up to two added lines (key, and section header) and a line end given to a last line
// that had none.
void checkLinesKept(std::string_view before, std::string_view after, bool keyExisted) {
    // A byte order mark belongs to the file, not to its first line.
    constexpr std::string_view Mark = "\xEF\xBB\xBF";
    if (before.starts_with(Mark)) {
        if (!after.starts_with(Mark))
            lost("the byte order mark was lost", after);
        before.remove_prefix(Mark.size());
        after.remove_prefix(Mark.size());
    }
    const std::vector<Line> old = linesOf(before);
    const std::vector<Line> now = linesOf(after);
    if (keyExisted) {
        if (old.size() != now.size())
            lost("replacing a value changed the number of lines", after);
        int changed = 0;
        for (std::size_t i = 0; i < old.size(); ++i) {
            if (old[i].end != now[i].end)
                lost("a line end changed", now[i].content);
            changed += old[i].content != now[i].content;
        }
        if (changed > 1)
            lost("replacing a value changed another line", after);
        return;
    }
    std::size_t j = 0;
    int added = 0;
    for (std::size_t i = 0; i < old.size(); ++i) {
        const bool last = i + 1 == old.size();
        for (;;) {
            if (j == now.size())
                lost("a line is missing after the write", old[i].content);
            const bool same =
                now[j].content == old[i].content && (now[j].end == old[i].end || (last && old[i].end.empty()));
            if (same)
                break;
            if (++added > 2)
                lost("a line changed or vanished", old[i].content);
            ++j;
        }
        ++j;
    }
    added += static_cast<int>(now.size() - j);
    if (added < 1 || added > 2)
        lost("adding a key did not add one or two lines", after);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const IniFile file(bytes);
    if (file.bytes() != bytes)
        lost("parsing changed the bytes");

    const std::vector<Line> lines = linesOf(bytes);
    std::vector<std::string> sections, keys;
    namesOf(lines, sections, keys);
    const std::uint64_t h = hashOf(bytes);

    // Reads as the program makes them: cut to a read size, which must never split a character.
    const char* fixedSections[] = {"Pavonet Dayscape", "Rendez Vous"};
    const char* fixedKeys[] = {"Mode", "X", "19960307"};
    for (const char* s : fixedSections)
        for (const char* k : fixedKeys)
            if (auto v = file.value(s, k)) {
                if (!dayscape::utf8::isValid(*v))
                    lost("a read gave text that is not UTF-8", *v);
                if (!dayscape::utf8::isValid(dayscape::utf8::left(*v, h % 300)))
                    lost("a cut read split a character", *v);
            }

    // The key to write: one of the file's own names most of the time, so existing lines get edited.
    std::string section = (h & 3) && !sections.empty() ? sections[(h >> 2) % sections.size()] : "Rendez Vous";
    std::string key = (h & 12) && !keys.empty() ? keys[(h >> 4) % keys.size()] : "19960307";
    if (!writableName(section, true))
        section = "Pavonet Dayscape";
    if (!writableName(key, false))
        key = "Mode";
    const std::size_t from = size ? (h >> 16) % size : 0;
    const std::string value = bytes.substr(from, (h >> 40) % 48);

    const auto previous = file.value(section, key);
    const auto written = file.withValue(section, key, value);
    if (!written) {
        // Nothing to write only when the key already reads as that value.
        if (!previous)
            lost("a new key was not written", key);
        return 0;
    }
    // A value this Windows-1252 file cannot hold turns the file into UTF-8: its lines are then kept
    // as that conversion gives them.
    const std::string base = file.needsUtf8For(value) ? file.inUtf8() : bytes;
    if (linesOf(base).size() != lines.size())
        lost("turning the file into UTF-8 changed its lines", base);
    checkLinesKept(base, *written, previous.has_value());

    // Several changes at once read as the same changes made in turn. (The bytes may differ in the
    // encoding of a value: a first change can leave a Windows-1252 file with no other non-ASCII
    // byte, which a batch still writes in Windows-1252.)
    const std::string otherKey = keys.empty() ? std::string("19960308") : keys[(h >> 24) % keys.size()];
    if (writableName(otherKey, false)) {
        const std::string otherValue = bytes.substr(size ? (h >> 8) % size : 0, (h >> 48) % 16);
        const IniFile::Change both[] = {{section, key, value}, {"Rendez Vous", otherKey, otherValue}};
        const auto together = file.withValues(both);
        std::string inTurn = file.withValue(section, key, value).value_or(bytes);
        inTurn = IniFile(inTurn).withValue("Rendez Vous", otherKey, otherValue).value_or(inTurn);
        const IniFile a(together.value_or(bytes)), b(inTurn);
        for (const std::string& s : sections)
            for (const std::string& k : keys)
                if (a.value(s, k) != b.value(s, k))
                    lost("a batch of changes reads otherwise than the same changes in turn", k);
        for (const IniFile::Change& c : both)
            if (a.value(c.section, c.key) != b.value(c.section, c.key))
                lost("a batch of changes reads otherwise than the same changes in turn", c.key);
    }

    // Every other key reads as before; the written one reads as written, when the value is one that
    // reads back verbatim (no blanks or quotes at its ends, which the format takes away, valid UTF-8).
    const IniFile after(*written);
    sections.push_back(section);
    keys.push_back(key);
    for (const std::string& s : sections)
        for (const std::string& k : keys) {
            if (lowered(s) == lowered(section) && lowered(k) == lowered(key))
                continue;
            if (file.value(s, k) != after.value(s, k))
                lost("another key changed its value", k);
        }
    std::string expected = value;
    for (char& c : expected)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    const bool verbatim = expected == trimmed(expected) && dayscape::utf8::isValid(expected) &&
                          !(expected.starts_with('"') || expected.starts_with('\'') || expected.ends_with('"') ||
                            expected.ends_with('\''));
    if (verbatim) {
        if (after.value(section, key) != expected)
            lost("the written key does not read back", after.value(section, key).value_or("(absent)"));
        if (after.withValue(section, key, value))
            lost("writing the same value again would change the file", key);
    } else if (!after.value(section, key)) {
        lost("the written key is absent", key);
    }

    // The edited file's index, moved by the edit rather than parsed where it can be, reads and edits
    // as a parse of its bytes does.
    const IniFile::Change change{section, key, value};
    const std::optional<IniFile> edited = file.withChanges(std::span(&change, 1));
    if (!edited || edited->bytes() != *written)
        lost("the edited file has other bytes than the edit", key);
    if (edited->encoding() != after.encoding() || edited->inUtf8() != after.inUtf8())
        lost("the edited file has another encoding than its parse", key);
    for (const std::string& s : sections) {
        if (edited->entries(s) != after.entries(s))
            lost("the edited file has other keys than its parse", s);
        for (const std::string& k : keys)
            if (edited->value(s, k) != after.value(s, k))
                lost("the edited file reads otherwise than its parse", k);
        const std::string next = bytes.substr(size ? (h >> 12) % size : 0, (h >> 52) % 12);
        for (const std::string& k : {key, std::string("19960309")})
            if (writableName(k, false) && edited->withValue(s, k, next) != after.withValue(s, k, next))
                lost("the edited file is edited otherwise than its parse", k);
    }
    return 0;
}
