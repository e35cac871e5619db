// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/IniFile.h"

#include "core/Ascii.h"
#include "core/Utf8.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace dayscape {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::uint32_t NoSection = 0xFFFF'FFFFu;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// What a reader takes of a stored value: blanks around it and one pair of enclosing quotes go, and a
// NUL ends it, as values are C strings to the programs that wrote them.
std::string_view readBack(std::string_view raw) {
    std::string_view value = trimmed(raw);
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
        value = value.substr(1, value.size() - 2);
    return value.substr(0, value.find('\0'));
}

// A line break or NUL inside a written value would end the line early and let the rest of the value
// be read as other keys or sections; such characters become blanks.
std::string storable(std::string_view value) {
    std::string out(value);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return out;
}

// The text as UTF-8, taking text that is not valid UTF-8 as Windows-1252, as reads do.
std::string asUtf8(std::string_view text) {
    return utf8::isValid(text) ? std::string(text) : utf8::fromWindows1252(text);
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii::lower(a[i]) != ascii::lower(b[i]))
            return false;
    }
    return true;
}

// FNV-1a of the name without case, after the number of its section (0 for a section name itself),
// so that the same key name in many sections spreads over the table.
std::uint32_t hashOf(std::string_view name, std::uint32_t section = 0) {
    std::uint64_t h = 0xCBF2'9CE4'8422'2325ull ^ section;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(ascii::lower(c))) * 0x0000'0100'0000'01B3ull;
    // Names that differ in one digit differ in few bits of h: a final mix spreads them over the table.
    h ^= h >> 33;
    h *= 0xFF51'AFD7'ED55'8CCDull;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

} // namespace

void IniFile::Index::reserve(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count)
        size *= 2;
    if (size <= m_slots.size())
        return;
    // The slots carry their hashes, so growing reads no name.
    std::vector<std::uint64_t> slots(size, 0);
    for (std::uint64_t slot : m_slots) {
        if (slot == 0)
            continue;
        std::size_t at = (slot >> 32) & (size - 1);
        while (slots[at] != 0)
            at = (at + 1) & (size - 1);
        slots[at] = slot;
    }
    m_slots = std::move(slots);
}

template <class Equal> std::uint32_t IniFile::Index::findOrAdd(std::uint32_t hash, std::uint32_t number, Equal equal) {
    if (2 * (m_count + 1) > m_slots.size())
        reserve(2 * (m_count + 1));
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint64_t slot = m_slots[at];
        if (slot == 0) {
            m_slots[at] = (std::uint64_t{hash} << 32) | (number + 1ull);
            ++m_count;
            return number;
        }
        const auto stored = static_cast<std::uint32_t>(slot) - 1;
        if (static_cast<std::uint32_t>(slot >> 32) == hash && equal(stored))
            return stored;
    }
}

template <class Equal> std::optional<std::uint32_t> IniFile::Index::find(std::uint32_t hash, Equal equal) const {
    if (m_slots.empty())
        return std::nullopt;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask; m_slots[at] != 0; at = (at + 1) & mask) {
        const std::uint64_t slot = m_slots[at];
        const auto stored = static_cast<std::uint32_t>(slot) - 1;
        if (static_cast<std::uint32_t>(slot >> 32) == hash && equal(stored))
            return stored;
    }
    return std::nullopt;
}

IniFile::IniFile(std::string bytes) : m_bytes(std::move(bytes)) {
    if (m_bytes.size() <= MaxParsedSize)
        parse();
}

// Where the byte c next comes at or after from, or the end: kept between lines, so that a byte the
// file lacks (CR in an LF file) is looked for once.
struct NextByte {
    char c;
    const char* at = nullptr;
    const char* from(const char* pos, const char* end) {
        if (at < pos) {
            const void* found = std::memchr(pos, c, static_cast<std::size_t>(end - pos));
            at = found ? static_cast<const char*>(found) : end;
        }
        return at;
    }
};

// Whether every byte is ASCII, a word at a time.
bool allAscii(std::string_view bytes) {
    std::uint64_t seen = 0;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        seen |= word;
    }
    for (; i < bytes.size(); ++i)
        seen |= static_cast<unsigned char>(bytes[i]);
    return (seen & 0x8080'8080'8080'8080ull) == 0;
}

void IniFile::parse() {
    const std::string_view all = m_bytes;
    const char* const data = all.data();
    const char* const stop = data + all.size();
    // Room for a key line of every 48 bytes, the size of a short note, spares most regrowing copies.
    m_keys.reserve(all.size() / 48);
    m_keyOrder.reserve(all.size() / 48);
    NextByte lf{'\n'}, cr{'\r'};
    bool lineEndKnown = false;
    std::uint32_t current = NoSection; // keys before the first header belong to no section
    for (const char* pos = data + (all.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0); pos < stop;) {
        // One line: up to CR LF, LF or CR, or to the end of the file.
        const char* const end = std::min(lf.from(pos, stop), cr.from(pos, stop));
        const bool crLf = end + 1 < stop && end[0] == '\r' && end[1] == '\n';
        const char* const next = end == stop ? stop : end + (crLf ? 2 : 1);
        if (!lineEndKnown && next > end) {
            m_lineEnd.assign(end, next);
            lineEndKnown = true;
        }

        const char* begin = pos;
        while (begin < end && isBlank(*begin))
            ++begin;
        const auto lineEnd = static_cast<std::uint32_t>(end - data);
        const auto lineNext = static_cast<std::uint32_t>(next - data);
        if (begin < end && *begin == '[') {
            // The name runs to the last "]", or to the end of a header that has none.
            const char* last = end;
            while (last > begin && isBlank(last[-1]))
                --last;
            const std::string_view inside(begin + 1, static_cast<std::size_t>(last - begin - 1));
            const std::string_view name = trimmed(inside.substr(0, std::min(inside.rfind(']'), inside.size())));
            const auto nameBegin = static_cast<std::uint32_t>(name.data() - data);
            const auto number = static_cast<std::uint32_t>(m_sections.size());
            current = m_sectionIndex.findOrAdd(hashOf(name), number, [&](std::uint32_t other) {
                return sameName(sectionName(m_sections[other]), name);
            });
            // A later section of a name already seen is ignored, keys and all.
            if (current != number)
                current = NoSection;
            else
                m_sections.push_back(
                    {nameBegin, nameBegin + static_cast<std::uint32_t>(name.size()), lineEnd, lineNext});
        } else if (begin < end && *begin != ';' && current != NoSection) {
            const void* equals = std::memchr(begin, '=', static_cast<std::size_t>(end - begin));
            if (equals) {
                const auto at = static_cast<std::uint32_t>(static_cast<const char*>(equals) - data);
                const auto nameBegin = static_cast<std::uint32_t>(begin - data);
                const std::string_view name = trimmed(all.substr(nameBegin, at - nameBegin));
                const auto number = static_cast<std::uint32_t>(m_keys.size());
                m_keys.push_back({nameBegin, at, lineEnd, current, false});
                m_keyOrder.push_back(std::uint64_t{hashOf(name, current + 1)} << 32 | number);
                m_sections[current].lastLineEnd = lineEnd;
                m_sections[current].lastLineNext = lineNext;
            }
        }
        pos = next;
    }
    sortKeys();
    m_encoding = allAscii(all) || utf8::isValid(all) ? Encoding::Utf8 : Encoding::Windows1252;
}

void IniFile::sortKeys() {
    // By hash, four passes of a byte from the lowest: each pass keeps the order of the one before,
    // so keys of one hash stay in file order. A sort of a million keys takes milliseconds, touching
    // memory in order, where entering them one by one into a table larger than the caches would
    // wait for memory at every key.
    std::vector<std::uint64_t> other(m_keyOrder.size());
    for (unsigned shift = 32; shift < 64; shift += 8) {
        std::size_t start[257] = {};
        for (std::uint64_t k : m_keyOrder)
            ++start[((k >> shift) & 255) + 1];
        for (std::size_t d = 1; d < 257; ++d)
            start[d] += start[d - 1];
        for (std::uint64_t k : m_keyOrder)
            other[start[(k >> shift) & 255]++] = k;
        m_keyOrder.swap(other);
    }
    // Among keys of one hash, a later one of the same name in the same section is a repeat: the
    // first of a name wins.
    for (std::size_t i = 0; i < m_keyOrder.size(); ++i) {
        for (std::size_t j = i + 1; j < m_keyOrder.size() && (m_keyOrder[j] >> 32) == (m_keyOrder[i] >> 32); ++j) {
            const Key& first = m_keys[static_cast<std::uint32_t>(m_keyOrder[i])];
            Key& later = m_keys[static_cast<std::uint32_t>(m_keyOrder[j])];
            if (!first.repeated && later.section == first.section && sameName(nameOf(later), nameOf(first)))
                later.repeated = true;
        }
    }
}

std::string_view IniFile::nameOf(const Key& key) const {
    std::uint32_t end = key.equals;
    while (end > key.nameBegin && isBlank(m_bytes[end - 1]))
        --end;
    return std::string_view(m_bytes).substr(key.nameBegin, end - key.nameBegin);
}

std::string_view IniFile::sectionName(const Section& section) const {
    return std::string_view(m_bytes).substr(section.nameBegin, section.nameEnd - section.nameBegin);
}

std::optional<std::uint32_t> IniFile::sectionOf(std::string_view name) const {
    return m_sectionIndex.find(hashOf(name),
                               [&](std::uint32_t other) { return sameName(sectionName(m_sections[other]), name); });
}

const IniFile::Key* IniFile::find(std::string_view section, std::string_view key) const {
    const auto in = sectionOf(section);
    if (!in)
        return nullptr;
    const std::uint64_t hash = hashOf(key, *in + 1);
    for (auto at = std::lower_bound(m_keyOrder.begin(), m_keyOrder.end(), hash << 32);
         at != m_keyOrder.end() && (*at >> 32) == hash; ++at) {
        const Key& candidate = m_keys[static_cast<std::uint32_t>(*at)];
        if (candidate.section == *in && sameName(nameOf(candidate), key))
            return &candidate;
    }
    return nullptr;
}

std::string IniFile::valueOf(const Key& key) const {
    return asUtf8(readBack(bytes().substr(key.equals + 1, key.lineEnd - key.equals - 1)));
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    if (const Key* found = find(section, key))
        return valueOf(*found);
    return std::nullopt;
}

std::string IniFile::inUtf8() const {
    // Each value as a read takes it (its valid UTF-8 kept, anything else as Windows-1252), so that
    // every value reads the same after the change; section and key names stay as they are, so that
    // they keep matching; every other line is text only people read, taken line by line.
    std::string out;
    const std::string_view all = bytes();
    out.reserve(all.size() + all.size() / 8);
    auto otherLines = [&](std::string_view text) {
        while (!text.empty()) {
            const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
            std::string_view line = text.substr(0, end);
            const std::size_t start = line.find_first_not_of(" \t");
            const bool header = start != line.npos && line[start] == '[';
            out += header ? std::string(line) : asUtf8(line);
            const std::size_t next = std::min(text.find_first_not_of("\r\n", end), text.size());
            out.append(text.substr(end, next - end));
            text.remove_prefix(next);
        }
    };
    // The byte order mark belongs to the file, not to its first line.
    std::size_t copied = all.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    out.append(all.substr(0, copied));
    // The keys of ignored sections are not among them: those lines are only text.
    for (const Key& key : m_keys) {
        const std::size_t lastBreak = all.find_last_of("\r\n", key.nameBegin);
        const std::size_t lineBegin = std::max(copied, lastBreak == all.npos ? 0 : lastBreak + 1);
        otherLines(all.substr(copied, lineBegin - copied));
        out.append(all.substr(lineBegin, key.equals + 1 - lineBegin));
        const std::string_view raw = all.substr(key.equals + 1, key.lineEnd - key.equals - 1);
        out += utf8::isValid(readBack(raw)) ? std::string(raw) : utf8::fromWindows1252(raw);
        copied = key.lineEnd;
    }
    otherLines(all.substr(copied));
    return out;
}

std::vector<const IniFile::Key*> IniFile::firstKeysOf(std::string_view section) const {
    std::vector<const Key*> found;
    const auto in = sectionOf(section);
    if (!in)
        return found;
    for (const Key& key : m_keys) {
        if (key.section == *in && !key.repeated)
            found.push_back(&key);
    }
    return found;
}

std::vector<std::string> IniFile::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    for (const Key* key : firstKeysOf(section))
        names.emplace_back(nameOf(*key));
    return names;
}

std::vector<std::pair<std::string, std::string>> IniFile::entries(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> found;
    for (const Key* key : firstKeysOf(section))
        found.emplace_back(nameOf(*key), valueOf(*key));
    return found;
}

bool IniFile::needsUtf8For(std::string_view value) const {
    if (m_encoding == Encoding::Utf8 || !utf8::isValid(value))
        return false;
    const auto bytes = utf8::toWindows1252(value);
    // Bytes that happen to be valid UTF-8 would be read as UTF-8, and so as other characters.
    return !bytes || (*bytes != value && utf8::isValid(*bytes));
}

std::string IniFile::encoded(std::string_view value, Encoding encoding) const {
    if (encoding == Encoding::Utf8)
        return asUtf8(value);
    if (!utf8::isValid(value))
        return std::string(value); // Windows-1252 bytes already
    return utf8::toWindows1252(value).value_or(std::string(value));
}

std::optional<std::string> IniFile::withValue(std::string_view section, std::string_view key,
                                              std::string_view value) const {
    const Change change{section, key, value};
    return withValues(std::span(&change, 1));
}

std::optional<std::string> IniFile::withValues(std::string_view section,
                                               const std::vector<std::pair<std::string, std::string>>& values) const {
    std::vector<Change> changes;
    changes.reserve(values.size());
    for (const auto& [key, value] : values)
        changes.push_back({section, key, value});
    return withValues(changes);
}

std::optional<std::string> IniFile::withValues(std::span<const Change> changes) const {
    if (std::optional<IniFile> next = edited(changes, m_encoding))
        return std::move(next->m_bytes);
    return std::nullopt;
}

std::optional<IniFile> IniFile::withChanges(std::span<const Change> changes) const {
    return edited(changes, m_encoding);
}

std::optional<IniFile> IniFile::edited(std::span<const Change> changes, Encoding encoding) const {
    // Each key once, where it first comes and under the name it first has, with its last value, as
    // the same changes made in turn would leave it; then only those that change something.
    std::vector<Change> merged;
    for (const Change& c : changes) {
        const auto same = std::find_if(merged.begin(), merged.end(), [&](const Change& e) {
            return sameName(e.section, c.section) && sameName(e.key, c.key);
        });
        if (same == merged.end())
            merged.push_back(c);
        else
            same->value = c.value;
    }
    std::vector<Change> effective;
    for (const Change& c : merged) {
        const Key* found = find(c.section, c.key);
        if (!found || valueOf(*found) != asUtf8(readBack(storable(c.value))))
            effective.push_back(c);
    }
    if (effective.empty())
        return std::nullopt;

    // A character this Windows-1252 file cannot hold turns the whole file into UTF-8, so that it keeps
    // one encoding and every value reads back as written.
    // (A name in Windows-1252 keeps the converted file from being all UTF-8: it is written as UTF-8
    // all the same.)
    if (encoding == Encoding::Windows1252 &&
        std::any_of(effective.begin(), effective.end(), [&](const Change& c) { return needsUtf8For(c.value); })) {
        IniFile converted(inUtf8());
        std::optional<IniFile> edited = converted.edited(effective, Encoding::Utf8);
        return edited ? std::move(edited) : std::move(converted);
    }

    struct Edit {
        std::size_t begin;
        std::size_t end;
        std::string text;
        bool addsLine;                      // a new line goes after a value that ends at the same place
        std::uint32_t section = NoSection;  // of the key an added line holds
        std::size_t keyAt = 0, keySize = 0; // where in text its name starts, and its size
        std::size_t lineSize = 0;           // of "key=value", from keyAt
    };
    std::vector<Edit> edits;
    std::vector<std::pair<std::string_view, std::string>> newSections; // name, its lines
    for (const Change& c : effective) {
        const std::string text = encoded(storable(c.value), encoding);
        if (const Key* found = find(c.section, c.key)) {
            edits.push_back({found->equals + 1u, found->lineEnd, text, false});
            continue;
        }
        const std::string line = std::string(c.key) + "=" + text;
        if (const auto in = sectionOf(c.section)) {
            const Section& target = m_sections[*in];
            if (target.lastLineNext > target.lastLineEnd) {
                // The new line ends as the line before it does: that line end is known not to join the
                // next byte into one line end, which the file's first line end (a CR before an empty LF
                // line, in a file of mixed line ends) could do and so swallow a line.
                const std::string_view lineEnd =
                    bytes().substr(target.lastLineEnd, target.lastLineNext - target.lastLineEnd);
                edits.push_back({target.lastLineNext, target.lastLineNext, line + std::string(lineEnd), true, *in, 0,
                                 c.key.size(), line.size()});
            } else {
                // The last line of the file, without a line end of its own.
                edits.push_back({target.lastLineEnd, target.lastLineEnd, m_lineEnd + line, true, *in, m_lineEnd.size(),
                                 c.key.size(), line.size()});
            }
            continue;
        }
        auto block = std::find_if(newSections.begin(), newSections.end(),
                                  [&](const auto& s) { return sameName(s.first, c.section); });
        if (block == newSections.end())
            block = newSections.insert(newSections.end(), {c.section, "[" + std::string(c.section) + "]" + m_lineEnd});
        block->second += line + m_lineEnd;
    }
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        return a.begin != b.begin ? a.begin < b.begin : !a.addsLine && b.addsLine;
    });

    std::string out;
    std::size_t added = 0;
    for (const Edit& e : edits)
        added += e.text.size();
    for (const auto& s : newSections)
        added += s.second.size() + m_lineEnd.size();
    const std::string_view all = bytes();
    out.reserve(all.size() + added);
    std::size_t copied = 0;
    std::vector<std::size_t> placed; // where each edit's text starts in out
    for (const Edit& e : edits) {
        out.append(all.substr(copied, e.begin - copied));
        placed.push_back(out.size());
        out += e.text;
        copied = e.end;
    }
    out.append(all.substr(copied));
    if (!newSections.empty()) {
        const bool onlyMark = out == ByteOrderMark;
        if (!out.empty() && !onlyMark && out.back() != '\n' && out.back() != '\r')
            out += m_lineEnd;
        for (const auto& s : newSections)
            out += s.second;
    }

    // The index of the new version is this one's, moved by the edits, when they only replace values
    // and add keys after every key there is (a new day at the end of the notes): a save of one note
    // in a million then costs a pass over the index, not a parse. Anything else is parsed anew.
    const std::uint32_t keysEnd = m_keys.empty() ? 0 : m_keys.back().lineEnd;
    if (!newSections.empty() || out.size() > MaxParsedSize ||
        std::any_of(edits.begin(), edits.end(), [&](const Edit& e) { return e.addsLine && e.begin < keysEnd; }))
        return IniFile(std::move(out));
    IniFile next;
    next.m_bytes = std::move(out);
    next.m_lineEnd = m_lineEnd;
    // A UTF-8 file stays one when what the edits put in is; any other may have become one.
    const bool stillUtf8 = m_encoding == Encoding::Utf8 &&
                           std::all_of(edits.begin(), edits.end(), [](const Edit& e) { return utf8::isValid(e.text); });
    next.m_encoding =
        stillUtf8 || allAscii(next.m_bytes) || utf8::isValid(next.m_bytes) ? Encoding::Utf8 : Encoding::Windows1252;
    next.m_sectionIndex = m_sectionIndex;
    // An offset moves past every edit before it. At the place of an added line, what starts there
    // (the line after it) moves, and what ends there (a last line without a line end) stays.
    std::vector<std::size_t> shiftBefore(edits.size() + 1, 0); // total growth of the edits before each
    for (std::size_t i = 0; i < edits.size(); ++i)
        shiftBefore[i + 1] = shiftBefore[i] + edits[i].text.size() - (edits[i].end - edits[i].begin);
    // The edits before a place are counted on from those before the place asked before: the keys'
    // places come in file order, so a million of them cost one pass.
    std::size_t before = 0;
    auto moved = [&](std::uint32_t at, bool ending) {
        if (before > 0 && edits[before - 1].end >= at)
            before = 0;
        while (before < edits.size() &&
               (edits[before].end < at || (edits[before].end == at && !(edits[before].addsLine && ending))))
            ++before;
        return static_cast<std::uint32_t>(at + shiftBefore[before]);
    };
    next.m_sections = m_sections;
    for (Section& section : next.m_sections)
        // A name can run to the end of its header line, where a line may be added after it.
        section = {moved(section.nameBegin, true), moved(section.nameEnd, true), moved(section.lastLineEnd, true),
                   moved(section.lastLineNext, false)};
    next.m_keys.reserve(m_keys.size() + edits.size());
    for (const Key& key : m_keys)
        next.m_keys.push_back({moved(key.nameBegin, false), moved(key.equals, false), moved(key.lineEnd, true),
                               key.section, key.repeated});
    std::vector<std::uint64_t> addedKeys;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const Edit& e = edits[i];
        if (!e.addsLine)
            continue;
        const auto begin = static_cast<std::uint32_t>(placed[i] + e.keyAt);
        const auto number = static_cast<std::uint32_t>(next.m_keys.size());
        next.m_keys.push_back({begin, static_cast<std::uint32_t>(begin + e.keySize),
                               static_cast<std::uint32_t>(begin + e.lineSize), e.section, false});
        next.m_sections[e.section].lastLineEnd = static_cast<std::uint32_t>(begin + e.lineSize);
        next.m_sections[e.section].lastLineNext = static_cast<std::uint32_t>(placed[i] + e.text.size());
        addedKeys.push_back(std::uint64_t{hashOf(next.nameOf(next.m_keys.back()), e.section + 1)} << 32 | number);
    }
    std::sort(addedKeys.begin(), addedKeys.end());
    // Equal hashes keep file order: the old keys, all before the added ones, come first.
    next.m_keyOrder.reserve(m_keyOrder.size() + addedKeys.size());
    std::merge(m_keyOrder.begin(), m_keyOrder.end(), addedKeys.begin(), addedKeys.end(),
               std::back_inserter(next.m_keyOrder),
               [](std::uint64_t a, std::uint64_t b) { return (a >> 32) < (b >> 32); });
    return next;
}

} // namespace dayscape
