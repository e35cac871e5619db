// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace dayscape::utf8 {

namespace {

// Checks, counts and cuts UTF-8 text, and converts it to and from Windows-1252. Only isValid tests
// whether the bytes are well formed; counting, cutting and toWindows1252 take that for granted, so
// text of unknown origin has to pass isValid first. Both conversions share one table for the bytes
// 0x80 to 0x9F, indexed in one direction and searched in the other. Nothing is kept between calls.
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length in bytes of the character starting with this byte; 1 for a stray byte.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    // Continuation bytes and 0xF8 to 0xFF end here; isValid tells them from ASCII by their high
    // bit.
    return 1;
}

// 0x80..0x9F differ from Latin-1; the five unassigned bytes map to the C1 controls, as Windows does.
constexpr std::array<std::uint16_t, 32> Windows1252High{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Has no four-byte form: the callers pass a single byte or a table entry, at most 0x2122. For
// example 0x20AC becomes E2 82 AC.
void append(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

bool isValid(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of ASCII, the bulk of any settings file, eight bytes at a time.
        std::uint64_t word;
        // The mask tests the high bit of all eight bytes at once, and memcpy allows any alignment.
        // A word with a non-ASCII byte, or a tail under eight bytes, goes on one character at a
        // time below.
        while (i + sizeof word <= text.size() &&
               (std::memcpy(&word, text.data() + i, sizeof word), (word & 0x8080'8080'8080'8080ull) == 0))
            i += sizeof word;
        if (i == text.size())
            break;
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t n = sequenceLength(lead);
        // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 would pass 0x10FFFF.
        if (lead >= 0x80 && (n == 1 || lead < 0xC2 || lead > 0xF4))
            return false;
        // Must come before the loop below, which reads n - 1 bytes past the lead.
        if (i + n > text.size())
            return false;
        // The mask keeps the payload bits of the lead, 0x1F for two bytes and 0x0F for three. For
        // n == 1 it would cut bit 6 off ASCII letters, hence the separate case.
        std::uint32_t cp = n == 1 ? lead : lead & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if (!isContinuation(byte))
                return false;
            cp = (cp << 6) | (byte & 0x3F);
        }
        static constexpr std::array<std::uint32_t, 5> minimum{0, 0, 0x80, 0x800, 0x10000};
        // E0 80 80 decodes to 0, under the three-byte minimum of 0x800, and ED A0 80 to the
        // surrogate 0xD800; both are refused.
        if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char byte : text)
        count += isContinuation(byte) ? 0 : 1;
    return count;
}

std::string left(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t taken = 0; i < text.size() && taken < count; ++taken) {
        i += sequenceLength(static_cast<unsigned char>(text[i]));
        while (i < text.size() && isContinuation(static_cast<unsigned char>(text[i])))
            ++i;
    }
    // A last character cut short can carry i past the end, where substr would throw.
    return std::string(text.substr(0, std::min(i, text.size())));
}

std::string fromWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (unsigned char byte : bytes) {
        if (byte >= 0x80 && byte < 0xA0)
            append(out, Windows1252High[byte - 0x80]);
        else
            append(out, byte);
    }
    return out;
}

} // namespace dayscape::utf8

namespace dayscape::utf8 {

std::optional<std::string> toWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Held to the bytes that are left, so a sequence cut off at the end is not read beyond the
        // text.
        const std::size_t n = std::min(sequenceLength(lead), text.size() - i);
        std::uint32_t cp = n == 1 ? lead : lead & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += n;
        // These code points equal their byte. 0x80 to 0x9F must go through the table, where 0x81
        // is found but 0x80 is not.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        const auto* at = std::find(Windows1252High.begin(), Windows1252High.end(), cp);
        // One character without a place gives up the whole text; no partial result is returned.
        if (at == Windows1252High.end())
            return std::nullopt;
        // The position in the table gives the byte: 0x2122 stands at 25, so it becomes 0x99.
        out += static_cast<char>(0x80 + (at - Windows1252High.begin()));
    }
    return out;
}

} // namespace dayscape::utf8
