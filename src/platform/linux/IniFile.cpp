// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/IniFile.h"

#include "core/Ascii.h"
#include "core/Utf8.h"
#include "platform/linux/HugePages.h"
#include "platform/linux/MappedFile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace dayscape {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::uint32_t NoSection = 0xFFFF'FFFFu;
// A key line before a piece's first header: in whatever section the piece starts in.
constexpr std::uint32_t Inherited = 0xFFFF'FFFEu;
// A piece of about a megabyte (twenty thousand short notes) is split on a thread of its own: a
// smaller one would cost more to start a thread for than it saves.
constexpr std::size_t PieceSize = 1 << 20;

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
std::uint64_t wordsOf(std::string_view name) {
    std::uint64_t h = name.size() * 0x9E37'79B9'7F4A'7C15ull;
    const char* at = name.data();
    std::size_t left = name.size();
    for (; left >= 8; at += 8, left -= 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        h = (h ^ lowerWord(word)) * 0x9E37'79B9'7F4A'7C15ull;
        h ^= h >> 29;
    }
    if (left > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, left);
        h = (h ^ lowerWord(word)) * 0x9E37'79B9'7F4A'7C15ull;
        h ^= h >> 29;
    }
    return h;
}

std::uint64_t hashOf(std::string_view name) { return finalMix(wordsOf(name)); }

std::uint32_t sectionHash(std::string_view name) { return static_cast<std::uint32_t>(hashOf(name) >> 32); }

// Its top bits choose the key's region, whatever its section. One multiply spreads the words' bits
// to them, which is all a region needs; keyHash mixes the rest with the section.
std::uint32_t nameHash(std::string_view name) {
    return static_cast<std::uint32_t>((wordsOf(name) * 0xD6E8'FEB8'6659'FD93ull) >> 32);
}

// The name's hash made that of the name in its section, so that the same name in many sections
// spreads over the table, at no cost to the split, which cannot know the section yet.
std::uint32_t keyHash(std::uint32_t section, std::uint32_t nameHash) {
    return static_cast<std::uint32_t>(finalMix(nameHash ^ ((section + 1ull) * 0xD6E8'FEB8'6659'FD93ull)) >> 32);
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

// Up to eight: beyond that the threads mostly wait for memory.
std::size_t threadCount() { return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8); }

// work(0) to work(count - 1), each on a thread of its own but the first, which runs on this one. A
// piece whose thread cannot be started (a process at its thread limit) is worked here instead.
template <typename Work> void inParallel(std::size_t count, const Work& work) {
    std::vector<std::jthread> others;
    others.reserve(count > 0 ? count - 1 : 0);
    for (std::size_t i = 1; i < count; ++i) {
        try {
            others.emplace_back([&work, i] { work(i); });
        } catch (const std::system_error&) {
            work(i);
        }
    }
    if (count > 0)
        work(0);
}

// The first position at or after pos where a line starts: after an LF, or after a CR that no LF
// follows; the end when no line starts there.
std::size_t lineStartFrom(std::string_view all, std::size_t pos) {
    if (pos == 0)
        return 0;
    for (std::size_t i = pos - 1; i < all.size(); ++i) {
        if (all[i] == '\n')
            return i + 1;
        if (all[i] == '\r')
            return i + 1 < all.size() && all[i + 1] == '\n' ? i + 2 : i + 1;
    }
    return all.size();
}

constexpr std::uint64_t OneInEachByte = 0x0101'0101'0101'0101ull;
constexpr std::uint64_t HighBits = 0x8080'8080'8080'8080ull;

// The high bit of each byte of word equal to c; above the first such byte there may be others that
// are not, so only the lowest one counts.
std::uint64_t bytesEqual(std::uint64_t word, char c) {
    const std::uint64_t x = word ^ (OneInEachByte * static_cast<unsigned char>(c));
    return (x - OneInEachByte) & ~x & HighBits;
}

struct LineScan {
    std::size_t end;    // the first CR or LF, or the limit
    std::size_t equals; // the first "=" before it, or the limit
};

// The line from pos, eight bytes at a time: one pass finds where it ends and its first "=", and ORs
// every byte into seen.
LineScan scanLine(const char* data, std::size_t pos, std::size_t limit, std::uint64_t& seen) {
    std::size_t equals = limit;
    std::size_t at = pos;
    for (; at + 8 <= limit; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + at, sizeof word);
        seen |= word;
        const std::uint64_t ends = bytesEqual(word, '\n') | bytesEqual(word, '\r');
        const std::uint64_t signs = bytesEqual(word, '=');
        if (equals == limit && signs != 0)
            equals = at + static_cast<std::size_t>(std::countr_zero(signs)) / 8;
        if (ends != 0) {
            const std::size_t end = at + static_cast<std::size_t>(std::countr_zero(ends)) / 8;
            return {end, equals < end ? equals : limit};
        }
    }
    for (; at < limit; ++at) {
        seen |= static_cast<unsigned char>(data[at]);
        if (data[at] == '\n' || data[at] == '\r')
            break;
        if (data[at] == '=' && equals == limit)
            equals = at;
    }
    return {at, equals < at ? equals : limit};
}

} // namespace

IniFile::IniFile(std::string bytes) : m_bytes(std::move(bytes)) { index(); }

IniFile::IniFile(std::string bytes, InPieces pieces) : m_bytes(std::move(bytes)) {
    if (m_bytes.size() <= MaxParsedSize)
        parse(std::max<std::size_t>(pieces.count, 1));
}

IniFile::IniFile(std::unique_ptr<MappedFile> mapped) : m_mapped(std::move(mapped)) { index(); }

IniFile::~IniFile() = default;

std::string_view IniFile::bytes() const { return m_mapped ? m_mapped->bytes() : std::string_view(m_bytes); }

void IniFile::index() {
    if (bytes().size() <= MaxParsedSize)
        parse(std::clamp<std::size_t>(bytes().size() / PieceSize, 1, threadCount()));
}

std::shared_ptr<const IniFile> IniFile::read(int fd, std::size_t expected) {
    auto mapped = std::make_unique<MappedFile>(fd, expected);
    char past = 0;
    ssize_t more = 0;
    do
        more = ::pread(fd, &past, 1, static_cast<off_t>(expected));
    while (more < 0 && errno == EINTR);
    if (more < 0)
        return nullptr;
    if (mapped->mapped() && more == 0)
        return std::shared_ptr<const IniFile>(new IniFile(std::move(mapped)));
    // No mapping to be had, or the file grew since its stat: it is read from its start to its end.
    mapped.reset();
    std::string bytes;
    bytes.reserve(expected + 1);
    char block[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, block, sizeof block, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return nullptr;
        if (n == 0)
            return std::make_shared<const IniFile>(std::move(bytes));
        bytes.append(block, static_cast<std::size_t>(n));
        at += n;
    }
}

void IniFile::parse(std::size_t count) {
    const std::string_view all = bytes();
    const std::size_t bomEnd = all.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    m_pieces = std::vector<Piece>(std::min(count, std::max<std::size_t>(all.size(), 1)));
    // Each piece begins at the first line start at or after an even share of the bytes.
    for (std::size_t p = 0; p < m_pieces.size(); ++p) {
        m_pieces[p].begin =
            p == 0 ? bomEnd : std::max(lineStartFrom(all, all.size() * p / m_pieces.size()), m_pieces[p - 1].begin);
        if (p > 0)
            m_pieces[p - 1].end = m_pieces[p].begin;
    }
    m_pieces.back().end = all.size();
    // Regions of about a thousand keys, for a file of short notes, are fixed before the split, so
    // that each piece deals its keys out as soon as it has them.
    m_regionBits = 0;
    while (((all.size() / 32) >> m_regionBits) > 1024 && m_regionBits < 14)
        ++m_regionBits;
    inParallel(m_pieces.size(), [&](std::size_t p) { split(m_pieces[p], p == 0); });
    joinSections();
    layOutRegions();
}

void IniFile::split(Piece& piece, bool first) const {
    const char* data = bytes().data();
    const std::size_t limit = piece.end;
    std::size_t pos = piece.begin;
    std::uint32_t current = first ? NoSection : Inherited;
    // Room for a key line of every 48 bytes, the size of a short note, spares most regrowing copies.
    piece.keys.reserve((limit - pos) / 48);
    piece.hashes.reserve((limit - pos) / 48);
    preferHugePages(piece.keys.data(), piece.keys.capacity() * sizeof(Key));
    // Whether any byte of the piece is outside ASCII, gathered on the way: a file of ASCII alone is
    // then known to be valid UTF-8 without a pass of its own.
    std::uint64_t seen = 0;

    while (pos < limit) {
        // One line: up to CR LF, LF or CR, or to the end of the piece (then the end of the file).
        const LineScan line = scanLine(data, pos, limit, seen);
        const std::size_t end = line.end;
        const bool crLf = end + 1 < limit && data[end] == '\r' && data[end + 1] == '\n';
        const std::size_t lineNext = end == limit ? limit : end + (crLf ? 2 : 1);
        if (piece.lineEnd.empty() && lineNext > end)
            piece.lineEnd = std::string_view(data + end, lineNext - end);

        std::size_t begin = pos;
        while (begin < end && isBlank(data[begin]))
            ++begin;
        if (begin < end && data[begin] == '[') {
            std::size_t last = end;
            while (last > begin && isBlank(data[last - 1])) // bounded: a mapped file may change under it
                --last;
            const void* close = memrchr(data + begin, ']', last - begin);
            std::size_t nameEnd = close ? static_cast<std::size_t>(static_cast<const char*>(close) - data) : last;
            std::size_t nameBegin = begin + 1;
            while (nameBegin < nameEnd && isBlank(data[nameBegin]))
                ++nameBegin;
            while (nameEnd > nameBegin && isBlank(data[nameEnd - 1]))
                --nameEnd;
            const auto lineEnd = static_cast<std::uint32_t>(end);
            const auto following = static_cast<std::uint32_t>(lineNext);
            current = static_cast<std::uint32_t>(piece.headers.size());
            piece.headers.push_back(Header{static_cast<std::uint32_t>(nameBegin), static_cast<std::uint32_t>(nameEnd),
                                           lineEnd, following, lineEnd, following});
        } else if (begin < end && data[begin] != ';' && current != NoSection) {
            if (line.equals < end) {
                const auto equals = static_cast<std::uint32_t>(line.equals);
                const Key key{static_cast<std::uint32_t>(begin), equals, static_cast<std::uint32_t>(end), current};
                piece.keys.push_back(key);
                piece.hashes.push_back(nameHash(nameOf(key)));
                std::uint32_t& lastEnd =
                    current == Inherited ? piece.inheritedLastEnd : piece.headers[current].lastLineEnd;
                std::uint32_t& lastNext =
                    current == Inherited ? piece.inheritedLastNext : piece.headers[current].lastLineNext;
                lastEnd = static_cast<std::uint32_t>(end);
                lastNext = static_cast<std::uint32_t>(lineNext);
                piece.startsWithKeys = piece.startsWithKeys || current == Inherited;
            }
        }
        pos = lineNext;
    }
    piece.valid = (seen & HighBits) == 0 || utf8::isValid(std::string_view(data + piece.begin, limit - piece.begin));

    // The keys dealt out by region, in one pass that counts and one that places.
    const std::size_t regions = std::size_t{1} << m_regionBits;
    piece.regionStart.assign(regions + 1, 0);
    for (std::uint32_t hash : piece.hashes)
        ++piece.regionStart[regionOf(hash) + 1];
    for (std::size_t r = 0; r < regions; ++r)
        piece.regionStart[r + 1] += piece.regionStart[r];
    std::vector<std::uint32_t> next(piece.regionStart.begin(), piece.regionStart.end() - 1);
    piece.dealt = std::make_unique_for_overwrite<std::uint64_t[]>(piece.keys.size());
    for (std::size_t i = 0; i < piece.hashes.size(); ++i) {
        const std::uint32_t hash = piece.hashes[i];
        piece.dealt[next[regionOf(hash)]++] = (std::uint64_t{hash} << 32) | i;
    }
    piece.hashes = {};
}

void IniFile::joinSections() {
    std::uint32_t current = NoSection;
    bool valid = true;
    bool lineEndKnown = false;
    for (Piece& piece : m_pieces) {
        piece.startSection = current;
        if (piece.startsWithKeys && current != NoSection) {
            m_sections[current].lastLineEnd = piece.inheritedLastEnd;
            m_sections[current].lastLineNext = piece.inheritedLastNext;
        }
        piece.sectionOfHeader.reserve(piece.headers.size());
        for (const Header& h : piece.headers) {
            addSection(h.nameBegin, h.nameEnd, h.end, h.next, current);
            piece.sectionOfHeader.push_back(current);
            if (current != NoSection) {
                m_sections[current].lastLineEnd = h.lastLineEnd;
                m_sections[current].lastLineNext = h.lastLineNext;
            }
        }
        if (!lineEndKnown && !piece.lineEnd.empty()) {
            m_lineEnd = piece.lineEnd;
            lineEndKnown = true;
        }
        valid = valid && piece.valid;
    }
    m_encoding = valid ? Encoding::Utf8 : Encoding::Windows1252;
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
    const std::string_view name(bytes().data() + nameBegin, nameEnd - nameBegin);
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

void IniFile::layOutRegions() {
    m_keyStart.clear();
    std::size_t total = 0;
    for (const Piece& piece : m_pieces) {
        m_keyStart.push_back(static_cast<std::uint32_t>(total));
        total += piece.keys.size();
    }
    m_keyStart.push_back(static_cast<std::uint32_t>(total));
    // With a million keys one table outgrows the caches and each placement waits for memory. So
    // each region of about a thousand keys has a table of its own, filled while it sits in the
    // cache, and only once a lookup needs it: a start that reads a few dozen keys of a million
    // fills a few dozen regions, and their memory alone is ever touched.
    const std::size_t regions = std::size_t{1} << m_regionBits;
    m_regionStart.assign(regions + 1, 0);
    for (std::size_t r = 0; r < regions; ++r) {
        std::size_t inRegion = 0;
        for (const Piece& piece : m_pieces)
            inRegion += piece.regionStart[r + 1] - piece.regionStart[r];
        m_regionStart[r + 1] = m_regionStart[r] + static_cast<std::uint32_t>(tableSizeFor(inRegion));
    }
    m_keySlots = std::make_unique_for_overwrite<std::uint64_t[]>(m_regionStart[regions]);
    m_regionPlaced = std::make_unique<std::once_flag[]>(regions);
}

void IniFile::placeRegion(std::size_t region) const {
    std::call_once(m_regionPlaced[region], [this, region] {
        const std::size_t base = m_regionStart[region];
        const std::size_t mask = m_regionStart[region + 1] - base - 1;
        std::uint64_t* const slots = m_keySlots.get() + base;
        std::fill(slots, slots + mask + 1, 0);
        // Piece after piece, so that the keys come in file order and the first of a name wins.
        for (std::size_t p = 0; p < m_pieces.size(); ++p) {
            const Piece& piece = m_pieces[p];
            for (std::size_t i = piece.regionStart[region]; i < piece.regionStart[region + 1]; ++i) {
                const Key& key = piece.keys[static_cast<std::uint32_t>(piece.dealt[i])];
                const std::uint32_t section = sectionOfKey(piece, key);
                if (section == NoSection)
                    continue;
                const std::uint32_t hash = keyHash(section, hashOfSlot(piece.dealt[i]));
                const std::uint64_t placed = slotFor(hash, m_keyStart[p] + static_cast<std::uint32_t>(piece.dealt[i]));
                for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
                    const std::uint64_t slot = slots[at];
                    if (slot == 0) {
                        slots[at] = placed;
                        break;
                    }
                    const auto [otherPiece, otherIndex] = locate(indexOfSlot(slot));
                    const Key& other = m_pieces[otherPiece].keys[otherIndex];
                    if (hashOfSlot(slot) == hash && sectionOfKey(m_pieces[otherPiece], other) == section &&
                        sameName(nameOf(other), nameOf(key)))
                        break; // the first key of a name wins
                }
            }
        }
    });
}

std::uint32_t IniFile::sectionOfKey(const Piece& piece, const Key& key) const {
    return key.section == Inherited ? piece.startSection : piece.sectionOfHeader[key.section];
}

std::pair<std::size_t, std::size_t> IniFile::locate(std::uint32_t index) const {
    const auto after = std::upper_bound(m_keyStart.begin(), m_keyStart.end(), index);
    const auto piece = static_cast<std::size_t>(after - m_keyStart.begin()) - 1;
    return {piece, index - m_keyStart[piece]};
}

std::size_t IniFile::regionOf(std::uint32_t hash) const { return m_regionBits == 0 ? 0 : hash >> (32 - m_regionBits); }

std::string_view IniFile::nameOf(const Key& key) const {
    std::uint32_t end = key.equals;
    const std::string_view all = bytes();
    while (end > key.nameBegin && isBlank(all[end - 1]))
        --end;
    return all.substr(key.nameBegin, end - key.nameBegin);
}

std::string_view IniFile::sectionName(const Section& section) const {
    return bytes().substr(section.nameBegin, section.nameEnd - section.nameBegin);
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
    if (!in || !m_keySlots)
        return nullptr;
    const std::uint32_t ofName = nameHash(key);
    const std::size_t region = regionOf(ofName);
    placeRegion(region);
    const std::uint32_t hash = keyHash(*in, ofName);
    const std::size_t base = m_regionStart[region];
    const std::size_t mask = m_regionStart[region + 1] - base - 1;
    for (std::size_t at = hash & mask; m_keySlots[base + at] != 0; at = (at + 1) & mask) {
        const std::uint64_t slot = m_keySlots[base + at];
        if (hashOfSlot(slot) != hash)
            continue;
        const auto [piece, index] = locate(indexOfSlot(slot));
        const Key& candidate = m_pieces[piece].keys[index];
        if (sectionOfKey(m_pieces[piece], candidate) == *in && sameName(nameOf(candidate), key))
            return &candidate;
    }
    return nullptr;
}

std::string IniFile::valueOf(const Key& key) const {
    return asUtf8(readBack(bytes().substr(key.equals + 1, key.lineEnd - key.equals - 1)));
}

bool IniFile::hasSection(std::string_view section) const { return sectionOf(section).has_value(); }

std::size_t IniFile::wholeSectionsIn(std::string_view head) {
    std::size_t lastHeader = 0;
    for (std::size_t line = head.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0; line < head.size();
         line = lineStartFrom(head, line + 1)) {
        std::size_t first = line;
        while (first < head.size() && isBlank(head[first]))
            ++first;
        if (first < head.size() && head[first] == '[')
            lastHeader = line;
    }
    return lastHeader;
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
    for (const Piece& piece : m_pieces) {
        for (const Key& key : piece.keys) {
            if (sectionOfKey(piece, key) == NoSection)
                continue; // a line of an ignored section, which is only text
            const std::size_t lastBreak = all.find_last_of("\r\n", key.nameBegin);
            const std::size_t lineBegin = std::max(copied, lastBreak == all.npos ? 0 : lastBreak + 1);
            otherLines(all.substr(copied, lineBegin - copied));
            out.append(all.substr(lineBegin, key.equals + 1 - lineBegin));
            const std::string_view raw = all.substr(key.equals + 1, key.lineEnd - key.equals - 1);
            out += utf8::isValid(readBack(raw)) ? std::string(raw) : utf8::fromWindows1252(raw);
            copied = key.lineEnd;
        }
    }
    otherLines(all.substr(copied));
    return out;
}

std::vector<std::string> IniFile::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    const auto in = sectionOf(section);
    if (!in)
        return names;
    for (const Piece& piece : m_pieces) {
        for (const Key& key : piece.keys) {
            // Only the first key of each name is in the index.
            if (sectionOfKey(piece, key) == *in && find(section, nameOf(key)) == &key)
                names.emplace_back(nameOf(key));
        }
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
        return converted.edited(effective, Encoding::Utf8).value_or(std::string(converted.bytes()));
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
                    bytes().substr(target.lastLineEnd, target.lastLineNext - target.lastLineEnd);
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
    const std::string_view all = bytes();
    out.reserve(all.size() + added);
    std::size_t copied = 0;
    for (const Edit& e : edits) {
        out.append(all.substr(copied, e.begin - copied));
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
    return out;
}

} // namespace dayscape
