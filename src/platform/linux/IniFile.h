// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of one INI file, parsed once into an index of its sections and keys, and the edits of
// keys that change no other byte of the file.

#include "platform/Profile.h"

#include <cstddef>
#include <cstdint>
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

    // Parses the bytes in one pass. Any bytes are accepted: lines that are neither a section header,
    // a comment nor "key=value" are kept but mean nothing.
    explicit IniFile(std::string bytes = {});

    // The value of key in the first section of that name, quotes removed and turned into UTF-8 (a
    // value that is not valid UTF-8 is taken as Windows-1252). Nothing when the section or key is absent.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // The names of the keys of the first section of that name, in file order, the first of each name.
    std::vector<std::string> keyNames(std::string_view section) const;
    // Those keys with their values as value() gives them.
    std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;

    // The bytes of the file with key set to value (the key, and the section, added when absent): the
    // whole old value, blanks and quotes included, gives way to the new one. Nothing when the key
    // already reads as that value, so the caller need not write at all.
    std::optional<std::string> withValue(std::string_view section, std::string_view key, std::string_view value) const;
    // The same for several keys in one new version of the file; a later change of the same key wins.
    std::optional<std::string> withValues(std::span<const Change> changes) const;
    // The file with the changes made, parsed: what withValues gives, as an IniFile.
    std::optional<IniFile> withChanges(std::span<const Change> changes) const;
    // The same for many keys of one section.
    std::optional<std::string> withValues(std::string_view section,
                                          const std::vector<std::pair<std::string, std::string>>& values) const;

    std::string_view bytes() const { return m_bytes; }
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
    // Sixteen bytes: a million keys are the most of a large file's memory.
    struct Key {
        std::uint32_t nameBegin;
        std::uint32_t equals;
        std::uint32_t lineEnd;      // before the line's end bytes
        std::uint32_t section : 31; // in m_sections
        std::uint32_t repeated : 1; // a later key of a name already in its section, which reads ignore
    };
    struct Section {
        std::uint32_t nameBegin; // the trimmed name between the brackets
        std::uint32_t nameEnd;
        std::uint32_t lastLineEnd;  // end of the header or of the last key line, before its line end
        std::uint32_t lastLineNext; // start of the line after it
    };
    // Section names to their numbers, without case: an open-addressed table of 32-bit hash and
    // 1 + number, half full at most, so that a probe reads one 8-byte slot and a record only when the
    // hashes agree. The parse asks it of every header, to tell a later section of a name.
    class Index {
    public:
        void reserve(std::size_t count);
        // The number stored under an equal name, or number, stored now when there is none.
        template <class Equal> std::uint32_t findOrAdd(std::uint32_t hash, std::uint32_t number, Equal equal);
        template <class Equal> std::optional<std::uint32_t> find(std::uint32_t hash, Equal equal) const;

    private:
        std::vector<std::uint64_t> m_slots;
        std::size_t m_count = 0;
    };

    void parse();
    void sortKeys();
    std::vector<const Key*> firstKeysOf(std::string_view section) const;
    std::optional<std::uint32_t> sectionOf(std::string_view name) const;
    const Key* find(std::string_view section, std::string_view key) const;
    std::string_view nameOf(const Key& key) const;
    std::string_view sectionName(const Section& section) const;
    std::string valueOf(const Key& key) const;
    // The value as stored in this file's encoding.
    std::string encoded(std::string_view value, Encoding encoding) const;
    // withValues, with new values stored in that encoding.
    std::optional<IniFile> edited(std::span<const Change> changes, Encoding encoding) const;

    std::string m_bytes;
    // The file's own line-end style, for the lines a write adds; CR LF, as Windows writes them, in a
    // file that has no line end yet.
    std::string m_lineEnd = "\r\n";
    Encoding m_encoding = Encoding::Utf8;
    std::vector<Section> m_sections; // the first section of each name, in file order
    std::vector<Key> m_keys;         // the key lines of those sections, in file order
    Index m_sectionIndex;
    // Each key's hash (of its section and name) and number, sorted by hash, keys of one hash in file
    // order: a lookup is a binary search.
    std::vector<std::uint64_t> m_keyOrder;
};

} // namespace dayscape
