// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of one INI file, parsed once into an index of its sections and keys, and the edit of one
// key that changes no other byte of the file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dayscape {

class IniFile {
public:
    // Parses the bytes in one pass. Any bytes are accepted: lines that are neither a section header,
    // a comment nor "key=value" are kept but mean nothing.
    explicit IniFile(std::string bytes = {});

    // The value of key in the first section of that name, quotes removed and turned into UTF-8 (text
    // that is not valid UTF-8 is taken as Windows-1252). Nothing when the section or key is absent.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // The names of the keys of the first section of that name, in file order, the first of each name.
    std::vector<std::string> keyNames(std::string_view section) const;

    // The bytes of the file with key set to value (the key, and the section, added when absent).
    // Nothing when the file already holds that value, so the caller need not write at all.
    std::optional<std::string> withValue(std::string_view section, std::string_view key, std::string_view value) const;
    // The same for many keys of one section in one pass, new keys added in the order given; a key
    // given twice takes its last value.
    std::optional<std::string> withValues(std::string_view section,
                                          const std::vector<std::pair<std::string, std::string>>& values) const;

    const std::string& bytes() const { return m_bytes; }

private:
    // Offsets into m_bytes.
    struct Key {
        std::uint64_t hash; // of the lower-cased name
        std::size_t nameBegin;
        std::size_t nameLength;
        std::size_t valueBegin; // the stored value, without its enclosing quotes
        std::size_t valueEnd;
    };
    // A section may hold a hundred thousand appointments: its keys sit in one flat, open-addressed
    // table that points into the file's bytes, so parsing allocates almost nothing per line.
    struct Section {
        std::vector<Key> keys;            // the first key of each name, in file order
        std::vector<std::uint32_t> slots; // 1 + index into keys, 0 for a free slot
        std::size_t lastLineEnd;          // end of the header or of the last key line, before its line end
        std::size_t lastLineNext;         // start of the line after it
    };

    void add(Section& section, const Key& key);
    // The slot of the key of that name, else the free slot where it would go (the table is never full).
    // Inline, and so only in IniFile.cpp: it runs for every key line parsed, and a call there costs a
    // few percent of the parse.
    inline std::size_t slotOf(const Section& section, std::uint64_t hash, std::string_view name) const;
    const Key* find(std::string_view section, std::string_view key) const;
    std::string_view nameOf(const Key& key) const;
    std::string valueOf(const Key& key) const;

    std::string m_bytes;
    std::string m_lineEnd = "\n"; // the file's own line-end style, for the lines a write adds
    std::vector<Section> m_sections;
    std::unordered_map<std::string, std::size_t> m_sectionIndex; // lower-cased name -> first section
};

} // namespace dayscape
