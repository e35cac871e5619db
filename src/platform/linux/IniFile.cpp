// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/IniFile.h"

#include "core/Ascii.h"
#include "core/Utf8.h"
#include "platform/linux/HugePages.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace dayscape {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::uint32_t NoSection = 0xFFFF'FFFFu;
// Below this many keys (or this many short notes' bytes), starting threads would cost more than
// they save.
constexpr std::size_t ThreadedIndexFrom = 200'000;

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

// Eight bytes with their ASCII capitals made small, in a few instructions and no branch.
std::uint64_t lowerWord(std::uint64_t word) {
    constexpr std::uint64_t Ones = 0x0101'0101'0101'0101ull;
    const std::uint64_t heptets = word & (0x7F * Ones);
    const std::uint64_t fromA = heptets + (0x80 - 'A') * Ones;
    const std::uint64_t pastZ = heptets + (0x80 - 'Z' - 1) * Ones;
    const std::uint64_t capitals = fromA & ~pastZ & ~word & (0x80 * Ones);
    return word | (capitals >> 2);
}

std::uint64_t finalMix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51'AFD7'ED55'8CCDull;
    h ^= h >> 33;
    h *= 0xC4CE'B9FE'1A85'EC53ull;
    return h ^ (h >> 33);
}

// Of the lower-cased name, a word at a time: names are short, and this runs for every line parsed.
// The seed tells apart the same name in different sections, at no extra cost.
std::uint64_t hashOf(std::string_view name, std::uint64_t seed = 0) {
    std::uint64_t h = (name.size() ^ seed) * 0x9E37'79B9'7F4A'7C15ull;
    const char* at = name.data();
    std::size_t left = name.size();
    for (; left > 0; at += 8, left -= std::min<std::size_t>(left, 8)) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, std::min<std::size_t>(left, 8));
        h = (h ^ lowerWord(word)) * 0x9E37'79B9'7F4A'7C15ull;
        h ^= h >> 29;
    }
    return finalMix(h);
}

std::uint32_t sectionHash(std::string_view name) { return static_cast<std::uint32_t>(hashOf(name) >> 32); }

std::uint32_t keyHash(std::uint32_t section, std::string_view name) {
    return static_cast<std::uint32_t>(hashOf(name, (section + 1ull) * 0xD6E8'FEB8'6659'FD93ull) >> 32);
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

std::uint32_t hashOfSlot(std::uint64_t slot) { return static_cast<std::uint32_t>(slot >> 32); }
std::uint32_t indexOfSlot(std::uint64_t slot) { return static_cast<std::uint32_t>(slot) - 1; }
std::uint64_t slotFor(std::uint32_t hash, std::size_t index) { return (std::uint64_t{hash} << 32) | (index + 1); }

std::size_t tableSizeFor(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count)
        size *= 2;
    return size;
}

} // namespace

IniFile::IniFile(std::string bytes) : m_bytes(std::move(bytes)) { index(); }

void IniFile::index() {
    if (m_bytes.size() <= MaxParsedSize)
        parse();
}

void IniFile::parse() {
    // The encoding asks for one more pass over every byte; a large file has it made beside the split.
    auto findEncoding = [this] { m_encoding = utf8::isValid(m_bytes) ? Encoding::Utf8 : Encoding::Windows1252; };
    std::jthread encodingOfLargeFile;
    if (m_bytes.size() >= ThreadedIndexFrom * 48)
        encodingOfLargeFile = std::jthread(findEncoding);
    else
        findEncoding();
    const char* data = m_bytes.data();
    const std::size_t size = m_bytes.size();
    // The next LF and CR at or after a position, each searched again only once passed, so that every
    // byte is looked at a bounded number of times whatever the mix of line ends.
    auto next = [&](std::size_t from, char c) {
        const void* found = std::memchr(data + from, c, size - from);
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : size;
    };
    std::size_t pos = m_bytes.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    std::size_t nextLf = next(pos, '\n');
    std::size_t nextCr = next(pos, '\r');
    bool lineEndKnown = false;
    std::uint32_t current = NoSection;
    std::vector<std::uint32_t> hashes;
    // Room for a key line of every 48 bytes, the size of a short note, spares most regrowing copies.
    m_keys.reserve(size / 48);
    hashes.reserve(size / 48);
    preferHugePages(m_keys.data(), m_keys.capacity() * sizeof(Key));

    while (pos < size) {
        if (nextLf < pos)
            nextLf = next(pos, '\n');
        if (nextCr < pos)
            nextCr = next(pos, '\r');
        // One line: up to CR LF, LF or CR, or to the end of the file.
        const std::size_t end = std::min(nextLf, nextCr);
        const bool crLf = data[end] == '\r' && end + 1 < size && data[end + 1] == '\n';
        const std::size_t lineNext = end == size ? size : end + (crLf ? 2 : 1);
        if (!lineEndKnown && lineNext > end) {
            m_lineEnd.assign(data + end, lineNext - end);
            lineEndKnown = true;
        }

        std::size_t begin = pos;
        while (begin < end && isBlank(data[begin]))
            ++begin;
        if (begin < end && data[begin] == '[') {
            std::size_t last = end;
            while (isBlank(data[last - 1]))
                --last;
            const void* close = memrchr(data + begin, ']', last - begin);
            std::size_t nameEnd = close ? static_cast<std::size_t>(static_cast<const char*>(close) - data) : last;
            std::size_t nameBegin = begin + 1;
            while (nameBegin < nameEnd && isBlank(data[nameBegin]))
                ++nameBegin;
            while (nameEnd > nameBegin && isBlank(data[nameEnd - 1]))
                --nameEnd;
            addSection(static_cast<std::uint32_t>(nameBegin), static_cast<std::uint32_t>(nameEnd),
                       static_cast<std::uint32_t>(end), static_cast<std::uint32_t>(lineNext), current);
        } else if (begin < end && data[begin] != ';' && current != NoSection) {
            if (const void* found = std::memchr(data + begin, '=', end - begin)) {
                const auto equals = static_cast<std::uint32_t>(static_cast<const char*>(found) - data);
                const Key key{static_cast<std::uint32_t>(begin), equals, static_cast<std::uint32_t>(end), current};
                m_keys.push_back(key);
                hashes.push_back(keyHash(current, nameOf(key)));
                m_sections[current].lastLineEnd = static_cast<std::uint32_t>(end);
                m_sections[current].lastLineNext = static_cast<std::uint32_t>(lineNext);
            }
        }
        pos = lineNext;
    }
    indexKeys(hashes);
}

void IniFile::addSection(std::uint32_t nameBegin, std::uint32_t nameEnd, std::uint32_t end, std::uint32_t next,
                         std::uint32_t& current) {
    if (m_sectionSlots.size() < 2 * (m_sections.size() + 1)) {
        // Grow to keep the table at most half full; the slots carry their hashes, so no name is read.
        Slots slots(std::max<std::size_t>(16, m_sectionSlots.size() * 2), 0);
        const std::size_t mask = slots.size() - 1;
        for (std::uint64_t slot : m_sectionSlots) {
            if (slot == 0)
                continue;
            std::size_t at = hashOfSlot(slot) & mask;
            while (slots[at] != 0)
                at = (at + 1) & mask;
            slots[at] = slot;
        }
        m_sectionSlots = std::move(slots);
    }
    const std::string_view name(m_bytes.data() + nameBegin, nameEnd - nameBegin);
    const std::uint32_t hash = sectionHash(name);
    const std::size_t mask = m_sectionSlots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint64_t slot = m_sectionSlots[at];
        if (slot == 0) {
            m_sectionSlots[at] = slotFor(hash, m_sections.size());
            current = static_cast<std::uint32_t>(m_sections.size());
            m_sections.push_back(Section{nameBegin, nameEnd, end, next});
            return;
        }
        if (hashOfSlot(slot) == hash && sameName(sectionName(m_sections[indexOfSlot(slot)]), name)) {
            current = NoSection; // a later section of a name already seen is ignored, keys and all
            return;
        }
    }
}

void IniFile::indexKeys(const std::vector<std::uint32_t>& hashes) {
    // With a million keys one table outgrows the caches and each placement waits for memory. So the
    // keys are first dealt out by the top bits of their hashes, in one sequential pass, into regions
    // of a few thousand keys; each region's table is then filled while it sits in the cache.
    m_regionBits = 0;
    while ((m_keys.size() >> m_regionBits) > 4096 && m_regionBits < 12)
        ++m_regionBits;
    const std::size_t regions = std::size_t{1} << m_regionBits;
    std::vector<std::uint32_t> counts(regions, 0);
    for (std::uint32_t hash : hashes)
        ++counts[regionOf(hash)];
    m_regionStart.assign(regions + 1, 0);
    std::vector<std::uint32_t> dealt(regions + 1, 0);
    for (std::size_t r = 0; r < regions; ++r) {
        m_regionStart[r + 1] = m_regionStart[r] + static_cast<std::uint32_t>(tableSizeFor(counts[r]));
        dealt[r + 1] = dealt[r] + counts[r];
    }
    std::vector<std::uint64_t> byRegion;
    byRegion.reserve(hashes.size());
    preferHugePages(byRegion.data(), hashes.size() * sizeof(std::uint64_t));
    byRegion.resize(hashes.size());
    for (std::size_t i = 0; i < hashes.size(); ++i)
        byRegion[dealt[regionOf(hashes[i])]++] = slotFor(hashes[i], i);

    m_keySlots.clear();
    m_keySlots.reserve(m_regionStart[regions]);
    preferHugePages(m_keySlots.data(), m_regionStart[regions] * sizeof(std::uint64_t));
    m_keySlots.assign(m_regionStart[regions], 0);
    // The regions share nothing, so a large file fills them on a few threads at once.
    const std::size_t threads =
        m_keys.size() < ThreadedIndexFrom ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    if (threads == 1) {
        placeKeys(byRegion);
        return;
    }
    std::vector<std::jthread> workers;
    for (std::size_t t = 0; t < threads; ++t) {
        // Region boundaries in byRegion: dealt[r] now is where region r ends.
        const std::size_t firstRegion = regions * t / threads;
        const std::size_t endRegion = regions * (t + 1) / threads;
        const std::size_t from = firstRegion == 0 ? 0 : dealt[firstRegion - 1];
        const std::size_t to = dealt[endRegion - 1];
        const std::span<const std::uint64_t> part(byRegion.data() + from, to - from);
        workers.emplace_back([this, part] { placeKeys(part); });
    }
}

void IniFile::placeKeys(std::span<const std::uint64_t> dealt) {
    for (std::uint64_t placed : dealt) { // still in file order within each region
        const std::uint32_t hash = hashOfSlot(placed);
        const std::size_t region = regionOf(hash);
        const std::size_t base = m_regionStart[region];
        const std::size_t mask = m_regionStart[region + 1] - base - 1;
        const Key& key = m_keys[indexOfSlot(placed)];
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const std::uint64_t slot = m_keySlots[base + at];
            if (slot == 0) {
                m_keySlots[base + at] = placed;
                break;
            }
            const Key& other = m_keys[indexOfSlot(slot)];
            if (hashOfSlot(slot) == hash && other.section == key.section && sameName(nameOf(other), nameOf(key)))
                break; // the first key of a name wins
        }
    }
}

std::size_t IniFile::regionOf(std::uint32_t hash) const { return m_regionBits == 0 ? 0 : hash >> (32 - m_regionBits); }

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
    if (m_sectionSlots.empty())
        return std::nullopt;
    const std::uint32_t hash = sectionHash(name);
    const std::size_t mask = m_sectionSlots.size() - 1;
    for (std::size_t at = hash & mask; m_sectionSlots[at] != 0; at = (at + 1) & mask) {
        const std::uint64_t slot = m_sectionSlots[at];
        if (hashOfSlot(slot) == hash && sameName(sectionName(m_sections[indexOfSlot(slot)]), name))
            return indexOfSlot(slot);
    }
    return std::nullopt;
}

const IniFile::Key* IniFile::find(std::string_view section, std::string_view key) const {
    const auto in = sectionOf(section);
    if (!in || m_keySlots.empty())
        return nullptr;
    const std::uint32_t hash = keyHash(*in, key);
    const std::size_t region = regionOf(hash);
    const std::size_t base = m_regionStart[region];
    const std::size_t mask = m_regionStart[region + 1] - base - 1;
    for (std::size_t at = hash & mask; m_keySlots[base + at] != 0; at = (at + 1) & mask) {
        const std::uint64_t slot = m_keySlots[base + at];
        const Key& candidate = m_keys[indexOfSlot(slot)];
        if (hashOfSlot(slot) == hash && candidate.section == *in && sameName(nameOf(candidate), key))
            return &candidate;
    }
    return nullptr;
}

std::string IniFile::valueOf(const Key& key) const {
    return asUtf8(readBack(std::string_view(m_bytes).substr(key.equals + 1, key.lineEnd - key.equals - 1)));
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
    out.reserve(m_bytes.size() + m_bytes.size() / 8);
    const std::string_view all = m_bytes;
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

std::vector<std::string> IniFile::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    const auto in = sectionOf(section);
    if (!in)
        return names;
    for (const Key& key : m_keys) {
        // Only the first key of each name is in the index.
        if (key.section == *in && find(section, nameOf(key)) == &key)
            names.emplace_back(nameOf(key));
    }
    return names;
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
    return edited(changes, m_encoding);
}

std::optional<std::string> IniFile::edited(std::span<const Change> changes, Encoding encoding) const {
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
        const IniFile converted(inUtf8());
        return converted.edited(effective, Encoding::Utf8).value_or(converted.bytes());
    }

    struct Edit {
        std::size_t begin;
        std::size_t end;
        std::string text;
        bool addsLine; // a new line goes after a value that ends at the same place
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
                    std::string_view(m_bytes).substr(target.lastLineEnd, target.lastLineNext - target.lastLineEnd);
                edits.push_back({target.lastLineNext, target.lastLineNext, line + std::string(lineEnd), true});
            } else {
                // The last line of the file, without a line end of its own.
                edits.push_back({target.lastLineEnd, target.lastLineEnd, m_lineEnd + line, true});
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
    out.reserve(m_bytes.size() + added);
    std::size_t copied = 0;
    for (const Edit& e : edits) {
        out.append(m_bytes, copied, e.begin - copied);
        out += e.text;
        copied = e.end;
    }
    out.append(m_bytes, copied);
    if (!newSections.empty()) {
        const bool onlyMark = out == ByteOrderMark;
        if (!out.empty() && !onlyMark && out.back() != '\n' && out.back() != '\r')
            out += m_lineEnd;
        for (const auto& s : newSections)
            out += s.second;
    }
    return out;
}

} // namespace dayscape
