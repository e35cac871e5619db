// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of one INI file, parsed once into an index of its sections and keys, and the edits of
// keys that change no other byte of the file.

#include "platform/Profile.h"
#include "platform/linux/MappedFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dayscape {

class IniFile {
public:
    // A file's one encoding: UTF-8 when all its non-ASCII bytes are valid UTF-8, else Windows-1252.
    enum class Encoding { Utf8, Windows1252 };

    // One key to set, for a write of several keys at once.
    using Change = ProfileEntry;

    // Offsets are 32 bits wide, which keeps the index small; a larger file is kept but not parsed.
    static constexpr std::size_t MaxParsedSize = 0xFFFF'FFFFu;

    // Parses the bytes. Any bytes are accepted: lines that are neither a section header, a comment
    // nor "key=value" are kept but mean nothing. A large file is split into a few pieces of whole
    // lines, each parsed on a thread of its own.
    explicit IniFile(std::string bytes = {});
    // The bytes only, for index() to parse later (on another thread, say, while they are written).
    struct Unindexed {};
    IniFile(std::string bytes, Unindexed) : m_bytes(std::move(bytes)) {}
    void index();
    // Parsed in that many pieces whatever the size, so that small files show what large ones do.
    struct InPieces {
        std::size_t count;
    };
    IniFile(std::string bytes, InPieces pieces);

    // Reads the file open at fd, expected bytes long by its stat, from its start, and parses it. The
    // file's pages are mapped, not copied, where they can be. Nothing when a read fails, with errno
    // telling why.
    static std::shared_ptr<const IniFile> read(int fd, std::size_t expected);
    ~IniFile();

    // The value of key in the first section of that name, quotes removed and turned into UTF-8 (a
    // value that is not valid UTF-8 is taken as Windows-1252). Nothing when the section or key is absent.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Whether the file has a section of that name.
    bool hasSection(std::string_view section) const;
    // Where the last section header line that starts in head starts (0 when none does): every
    // section before it ends there, so the bytes up to it hold all of each such section, and a
    // section found in them is the file's first of that name.
    static std::size_t wholeSectionsIn(std::string_view head);

    // The names of the keys of the first section of that name, in file order, the first of each name.
    std::vector<std::string> keyNames(std::string_view section) const;

    // The bytes of the file with key set to value (the key, and the section, added when absent): the
    // whole old value, blanks and quotes included, gives way to the new one. Nothing when the key
    // already reads as that value, so the caller need not write at all.
    std::optional<std::string> withValue(std::string_view section, std::string_view key, std::string_view value) const;
    // The same for several keys in one new version of the file; a later change of the same key wins.
    std::optional<std::string> withValues(std::span<const Change> changes) const;
    // The same for many keys of one section.
    std::optional<std::string> withValues(std::string_view section,
                                          const std::vector<std::pair<std::string, std::string>>& values) const;

    std::string_view bytes() const;
    Encoding encoding() const { return m_encoding; }
    // Whether writing value makes the file change its encoding to UTF-8: it is in Windows-1252 and
    // the value holds a character that Windows-1252 has no byte for, or one whose bytes would read
    // back as other characters.
    bool needsUtf8For(std::string_view value) const;
    // The file with its values and the text of its comments turned into UTF-8, as such a write does:
    // every value reads as before, and section and key names stay as they are, so that they match.
    std::string inUtf8() const;

private:
    // Offsets into the bytes. A key line is "name = value" with the name trimmed; the value runs
    // from after "=" to the end of the line, blanks and quotes included.
    struct Key {
        std::uint32_t nameBegin;
        std::uint32_t equals;
        std::uint32_t lineEnd; // before the line's end bytes
        std::uint32_t section; // the number in its piece of the header before it (Inherited before the first)
    };
    struct Section {
        std::uint32_t nameBegin; // the trimmed name between the brackets
        std::uint32_t nameEnd;
        std::uint32_t lastLineEnd;  // end of the header or of the last key line, before its line end
        std::uint32_t lastLineNext; // start of the line after it
    };
    // Open-addressed tables of 32-bit hash and 1 + index, half full at most: a probe reads one
    // 8-byte slot and touches the record only when the hashes agree.
    using Slots = std::vector<std::uint64_t>;

    // A header line, as a piece found it, with the last key line after it in the piece.
    struct Header {
        std::uint32_t nameBegin;
        std::uint32_t nameEnd;
        std::uint32_t end;
        std::uint32_t next;
        std::uint32_t lastLineEnd;
        std::uint32_t lastLineNext;
    };
    // One stretch of whole lines, split on a thread of its own. Its keys before its first header
    // belong to the section the piece starts in, which only the pieces before it can tell; so a
    // key's section is kept as the piece's number of the header before it, and told from that.
    struct Piece {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::vector<Header> headers;
        std::vector<Key> keys;             // every key line, in file order; section: see sectionOfKey
        std::vector<std::uint32_t> hashes; // of each key's name, until they are dealt out
        // The keys dealt out by region of their names' hashes, in file order within each: region
        // r's from dealt[regionStart[r]] on, each as its name's hash and its place in keys.
        std::unique_ptr<std::uint64_t[]> dealt;
        std::vector<std::uint32_t> regionStart;
        bool startsWithKeys = false; // key lines before the first header, the last of them here:
        std::uint32_t inheritedLastEnd = 0;
        std::uint32_t inheritedLastNext = 0;
        std::string_view lineEnd; // the first line end in the piece, if any
        bool valid = true;        // whether its bytes are valid UTF-8
        // What joinSections tells: the section the piece starts in, and that of each header.
        std::uint32_t startSection = 0;
        std::vector<std::uint32_t> sectionOfHeader;
    };
    explicit IniFile(std::unique_ptr<MappedFile> mapped);
    void parse(std::size_t pieces);
    void split(Piece& piece, bool first) const;
    // The pieces' sections in file order: the first of each name is kept. Gives each piece the
    // section it starts in and the sections its headers stand for.
    void joinSections();
    void addSection(std::uint32_t nameBegin, std::uint32_t nameEnd, std::uint32_t end, std::uint32_t next,
                    std::uint32_t& current);
    // Sizes the regions' tables, which are filled later.
    void layOutRegions();
    // Enters the keys of a region into its table, the first time it is asked for.
    void placeRegion(std::size_t region) const;
    // The section of a key of piece p: one of m_sections, or none when it is in a later section of a
    // name already seen, whose keys are ignored.
    std::uint32_t sectionOfKey(const Piece& piece, const Key& key) const;
    // The piece of the key numbered index, and its place there.
    std::pair<std::size_t, std::size_t> locate(std::uint32_t index) const;
    std::size_t regionOf(std::uint32_t hash) const;
    std::optional<std::uint32_t> sectionOf(std::string_view name) const;
    const Key* find(std::string_view section, std::string_view key) const;
    std::string_view nameOf(const Key& key) const;
    std::string_view sectionName(const Section& section) const;
    std::string valueOf(const Key& key) const;
    // The value as stored in this file's encoding.
    std::string encoded(std::string_view value, Encoding encoding) const;
    // withValues, with new values stored in that encoding.
    std::optional<std::string> edited(std::span<const Change> changes, Encoding encoding) const;

    std::string m_bytes;
    std::unique_ptr<MappedFile> m_mapped; // the bytes instead, when mapped from a file
    std::string m_lineEnd = "\n";         // the file's own line-end style, for the lines a write adds
    Encoding m_encoding = Encoding::Utf8;
    std::vector<Section> m_sections; // the first section of each name, in file order
    // The key lines in file order, as the pieces found them; the keys of piece p are numbered from
    // m_keyStart[p].
    std::vector<Piece> m_pieces;
    std::vector<std::uint32_t> m_keyStart;
    Slots m_sectionSlots;
    // The first key of each name in its section, in one table per region of hashes (by their top
    // m_regionBits bits); region r holds the slots from m_regionStart[r] to m_regionStart[r + 1].
    // A key's region is that of its name's hash; each region's table is filled at its first lookup
    // (once, whichever thread asks), from the keys each piece dealt out to it.
    std::unique_ptr<std::uint64_t[]> m_keySlots;
    std::vector<std::uint32_t> m_regionStart;
    std::unique_ptr<std::once_flag[]> m_regionPlaced;
    unsigned m_regionBits = 0;
};

} // namespace dayscape
