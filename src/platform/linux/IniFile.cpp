// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/IniFile.h"

#include "core/Ascii.h"
#include "core/Utf8.h"

#include <algorithm>
#include <cstring>

namespace dayscape {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A line break or NUL inside a written value would end the line early and let the rest of the value
// be read as other keys or sections; such characters become blanks.
std::string storable(std::string_view value) {
    std::string out(value);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return out;
}

// FNV-1a over the lower-cased bytes.
std::uint64_t hashOf(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(ascii::lower(c))) * 1099511628211ull;
    return hash;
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

} // namespace

std::string_view IniFile::nameOf(const Key& key) const {
    return std::string_view(m_bytes).substr(key.nameBegin, key.nameLength);
}

std::size_t IniFile::slotOf(const Section& section, std::uint64_t hash, std::string_view name) const {
    const std::size_t mask = section.slots.size() - 1;
    std::size_t at = hash & mask;
    for (; section.slots[at] != 0; at = (at + 1) & mask) {
        const Key& other = section.keys[section.slots[at] - 1];
        if (other.hash == hash && sameName(nameOf(other), name))
            break;
    }
    return at;
}

void IniFile::add(Section& section, const Key& key) {
    if (section.slots.size() < 2 * (section.keys.size() + 1)) {
        // Grow to keep the table at most half full, then place every key again.
        std::vector<std::uint32_t> slots(std::max<std::size_t>(16, section.slots.size() * 2), 0);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = 0; i < section.keys.size(); ++i) {
            std::size_t at = section.keys[i].hash & mask;
            while (slots[at] != 0)
                at = (at + 1) & mask;
            slots[at] = static_cast<std::uint32_t>(i + 1);
        }
        section.slots = std::move(slots);
    }
    const std::size_t at = slotOf(section, key.hash, nameOf(key));
    if (section.slots[at] != 0)
        return; // the first key of a name wins
    section.keys.push_back(key);
    section.slots[at] = static_cast<std::uint32_t>(section.keys.size());
}

IniFile::IniFile(std::string bytes) : m_bytes(std::move(bytes)) {
    const std::string_view all = m_bytes;
    std::size_t pos = all.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    bool lineEndKnown = false;
    constexpr std::size_t None = static_cast<std::size_t>(-1);
    std::size_t current = None;

    while (pos < all.size()) {
        // One line: up to CR LF, LF or CR, or to the end of the file.
        std::size_t end = pos;
        while (end < all.size() && all[end] != '\n' && all[end] != '\r')
            ++end;
        std::size_t next = end;
        if (next < all.size())
            next += (all[next] == '\r' && next + 1 < all.size() && all[next + 1] == '\n') ? 2 : 1;
        if (!lineEndKnown && next > end) {
            m_lineEnd = std::string(all.substr(end, next - end));
            lineEndKnown = true;
        }

        const std::string_view raw = all.substr(pos, end - pos);
        const std::string_view line = trimmed(raw);
        const std::size_t lineBegin = pos + static_cast<std::size_t>(line.data() - raw.data());

        if (line.starts_with('[')) {
            std::size_t close = line.rfind(']');
            if (close == std::string_view::npos)
                close = line.size();
            auto [it, added] =
                m_sectionIndex.try_emplace(ascii::lower(trimmed(line.substr(1, close - 1))), m_sections.size());
            // A later section of a name already seen is ignored, keys and all.
            current = added ? m_sections.size() : None;
            if (added)
                m_sections.push_back(Section{{}, {}, end, next});
        } else if (!line.starts_with(';')) {
            const std::size_t equals = line.find('=');
            if (equals != std::string_view::npos && current != None) {
                std::string_view value = trimmed(line.substr(equals + 1));
                std::size_t valueBegin =
                    lineBegin + (value.empty() ? line.size() : static_cast<std::size_t>(value.data() - line.data()));
                if (value.size() >= 2 && value.front() == value.back() &&
                    (value.front() == '"' || value.front() == '\'')) {
                    value = value.substr(1, value.size() - 2);
                    ++valueBegin;
                }
                Section& in = m_sections[current];
                const std::string_view name = trimmed(line.substr(0, equals));
                add(in, Key{hashOf(name), static_cast<std::size_t>(name.data() - all.data()), name.size(), valueBegin,
                            valueBegin + value.size()});
                in.lastLineEnd = end;
                in.lastLineNext = next;
            }
        }
        pos = next;
    }
}

const IniFile::Key* IniFile::find(std::string_view section, std::string_view key) const {
    auto s = m_sectionIndex.find(ascii::lower(section));
    if (s == m_sectionIndex.end())
        return nullptr;
    const Section& in = m_sections[s->second];
    if (in.slots.empty())
        return nullptr;
    const std::uint32_t slot = in.slots[slotOf(in, hashOf(key), key)];
    return slot == 0 ? nullptr : &in.keys[slot - 1];
}

std::string IniFile::valueOf(const Key& key) const {
    std::string_view raw = std::string_view(m_bytes).substr(key.valueBegin, key.valueEnd - key.valueBegin);
    // Values are C strings to the programs that wrote them: a NUL ends the value.
    raw = raw.substr(0, raw.find('\0'));
    return utf8::isValid(raw) ? std::string(raw) : utf8::fromWindows1252(raw);
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    if (const Key* found = find(section, key))
        return valueOf(*found);
    return std::nullopt;
}

std::vector<std::string> IniFile::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    auto s = m_sectionIndex.find(ascii::lower(section));
    if (s == m_sectionIndex.end())
        return names;
    const Section& in = m_sections[s->second];
    names.reserve(in.keys.size());
    for (const Key& key : in.keys)
        names.emplace_back(nameOf(key));
    return names;
}

std::optional<std::string> IniFile::withValue(std::string_view section, std::string_view key,
                                              std::string_view value) const {
    const std::string text = storable(value);
    if (const Key* found = find(section, key)) {
        if (valueOf(*found) == text)
            return std::nullopt;
        std::string out;
        out.reserve(m_bytes.size() + text.size());
        out.append(m_bytes, 0, found->valueBegin);
        out += text;
        out.append(m_bytes, found->valueEnd);
        return out;
    }

    const std::string line = std::string(key) + "=" + text;
    if (auto s = m_sectionIndex.find(ascii::lower(section)); s != m_sectionIndex.end()) {
        const Section& target = m_sections[s->second];
        std::string out;
        out.reserve(m_bytes.size() + line.size() + m_lineEnd.size());
        if (target.lastLineNext > target.lastLineEnd) {
            // The new line ends as the line before it does: that line end is known not to join the next
            // byte into one line end, which the file's first line end (a CR before an empty LF line, in a
            // file of mixed line ends) could do and so swallow a line.
            out.append(m_bytes, 0, target.lastLineNext);
            out += line;
            out.append(m_bytes, target.lastLineEnd, target.lastLineNext - target.lastLineEnd);
        } else {
            // The last line of the file, without a line end of its own.
            out.append(m_bytes, 0, target.lastLineEnd);
            out += m_lineEnd + line;
        }
        out.append(m_bytes, target.lastLineNext);
        return out;
    }

    std::string out = m_bytes;
    const bool onlyMark = out == ByteOrderMark;
    if (!out.empty() && !onlyMark && out.back() != '\n' && out.back() != '\r')
        out += m_lineEnd;
    out += "[" + std::string(section) + "]" + m_lineEnd + line + m_lineEnd;
    return out;
}

std::optional<std::string> IniFile::withValues(std::string_view section,
                                               const std::vector<std::pair<std::string, std::string>>& values) const {
    struct Replace {
        std::size_t begin, end;
        std::string text;
    };
    std::vector<Replace> replaces;
    std::vector<std::string> added;
    // The last value of each key name, in the order the names first come.
    std::unordered_map<std::string, std::size_t> last;
    std::vector<std::pair<std::string_view, std::string>> unique;
    for (const auto& [key, value] : values) {
        auto [it, fresh] = last.try_emplace(ascii::lower(key), unique.size());
        if (fresh)
            unique.emplace_back(key, storable(value));
        else
            unique[it->second].second = storable(value);
    }
    for (auto& [key, text] : unique) {
        if (const Key* found = find(section, key)) {
            if (valueOf(*found) != text)
                replaces.push_back({found->valueBegin, found->valueEnd, std::move(text)});
        } else {
            added.push_back(std::string(key) + "=" + text);
        }
    }
    if (replaces.empty() && added.empty())
        return std::nullopt;
    std::sort(replaces.begin(), replaces.end(), [](const Replace& a, const Replace& b) { return a.begin < b.begin; });

    std::string out;
    out.reserve(m_bytes.size() + 64 * (replaces.size() + added.size()));
    std::size_t at = 0;
    auto copyTo = [&](std::size_t end) {
        out.append(m_bytes, at, end - at);
        at = end;
    };
    for (const Replace& r : replaces) {
        copyTo(r.begin);
        out += r.text;
        at = r.end;
    }
    if (added.empty()) {
        copyTo(m_bytes.size());
        return out;
    }
    if (auto s = m_sectionIndex.find(ascii::lower(section)); s != m_sectionIndex.end()) {
        // New lines go after the section's last line, each ending as that line does (see withValue).
        const Section& target = m_sections[s->second];
        if (target.lastLineNext > target.lastLineEnd) {
            const std::string lineEnd = m_bytes.substr(target.lastLineEnd, target.lastLineNext - target.lastLineEnd);
            copyTo(target.lastLineNext);
            for (const std::string& line : added)
                out += line + lineEnd;
        } else {
            copyTo(target.lastLineEnd);
            for (const std::string& line : added)
                out += m_lineEnd + line;
        }
        copyTo(m_bytes.size());
        return out;
    }
    copyTo(m_bytes.size());
    const bool onlyMark = out == ByteOrderMark;
    if (!out.empty() && !onlyMark && out.back() != '\n' && out.back() != '\r')
        out += m_lineEnd;
    out += "[" + std::string(section) + "]" + m_lineEnd;
    for (const std::string& line : added)
        out += line + m_lineEnd;
    return out;
}

} // namespace dayscape
