// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/BitmapReader.h"

#include "platform/pictures/PictureReduction.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include <unistd.h>

namespace dayscape::qt {

namespace {

// Checks a bitmap's headers against the file's size, then decodes the uncompressed kinds a row at
// a time. readBitmapHeader has to succeed first, because readScaledBitmap takes offsets, depth and
// palette from its result without checking them again. isPlainBitmap tells which of those headers
// the decoder may be given. The decoder hands its rows to reducePicture, which picks the rows it
// wants, so each read names its own offset and the descriptor's position is neither used nor
// moved.
constexpr qint64 FileHeaderBytes = 14;
constexpr qint64 CoreHeaderBytes = 12;
constexpr qint64 InfoHeaderBytes = 40;
constexpr quint32 Uncompressed = 0; // BI_RGB
constexpr quint32 BitFields = 3;    // BI_BITFIELDS: uncompressed, with channel masks

bool readAt(int fd, void* buffer, qint64 bytes, qint64 offset) {
    auto* out = static_cast<char*>(buffer);
    while (bytes > 0) {
        const ssize_t got = ::pread(fd, out, static_cast<size_t>(bytes), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before the wanted range did, which fails like an error; a
        // short read only goes round again for the rest.
        if (got <= 0)
            return false;
        out += got;
        bytes -= got;
        offset += got;
    }
    return true;
}

quint32 u16(const uchar* p) { return quint32(p[0]) | quint32(p[1]) << 8; }
quint32 u32(const uchar* p) { return u16(p) | u16(p + 2) << 16; }

// Rows are padded to whole groups of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 is 3
// groups, so the row takes 12 bytes.
qint64 rowBytesOf(const BitmapHeader& h) { return (h.width * h.bits + 31) / 32 * 4; }

} // namespace

std::optional<BitmapHeader> readBitmapHeader(int fd, qint64 fileSize) {
    std::array<uchar, FileHeaderBytes + InfoHeaderBytes> raw{};
    // Only the 26 bytes of the shortest headers are asked for at first, since a small file with a
    // core header may end before the 54 bytes of the longer ones.
    if (fileSize < FileHeaderBytes + CoreHeaderBytes || !readAt(fd, raw.data(), FileHeaderBytes + CoreHeaderBytes, 0))
        return std::nullopt;
    if (raw[0] != 'B' || raw[1] != 'M')
        return std::nullopt;
    BitmapHeader h;
    h.dataOffset = u32(&raw[10]);
    const qint64 infoBytes = u32(&raw[14]);
    h.coreHeader = infoBytes == CoreHeaderBytes;
    if (!h.coreHeader && (infoBytes < InfoHeaderBytes || !readAt(fd, raw.data(), FileHeaderBytes + InfoHeaderBytes, 0)))
        return std::nullopt;
    const uchar* info = &raw[FileHeaderBytes];
    if (h.coreHeader) {
        h.width = u16(info + 4);
        h.height = u16(info + 6);
        h.bits = int(u16(info + 10));
    } else {
        h.width = qint32(u32(info + 4));
        // Widened before the sign is dropped, so that even the lowest 32-bit value can be negated
        // without overflow.
        const qint64 height = qint32(u32(info + 8));
        h.topDown = height < 0;
        h.height = height < 0 ? -height : height;
        h.bits = int(u16(info + 14));
        h.compression = u32(info + 16);
    }
    const quint32 planes = u16(info + (h.coreHeader ? 8 : 12));
    constexpr std::array<int, 6> Depths{1, 4, 8, 16, 24, 32};
    if (planes != 1 || std::find(Depths.begin(), Depths.end(), h.bits) == Depths.end() || h.width <= 0 || h.height <= 0)
        return std::nullopt;
    const qint64 paletteStart = FileHeaderBytes + infoBytes;
    // This also keeps the room for the palette, dataOffset - paletteStart, from being negative
    // below.
    if (h.dataOffset < paletteStart || h.dataOffset >= fileSize)
        return std::nullopt;

    if (h.compression == Uncompressed || h.compression == BitFields) {
        // Checked before any multiplication can overflow: no file this size holds more rows.
        if (h.height > fileSize)
            return std::nullopt;
        h.dataEnd = h.dataOffset + rowBytesOf(h) * h.height;
    } else {
        // Run-length coded: only the stated size of the data says where it ends.
        const qint64 stated = h.coreHeader ? 0 : u32(info + 20);
        // At least one byte of data is demanded, even when the header states a size of 0.
        h.dataEnd = h.dataOffset + std::max<qint64>(stated, 1);
    }
    if (h.dataEnd > fileSize)
        return std::nullopt;

    if (h.bits <= 8) {
        const qint64 entryBytes = h.coreHeader ? 3 : 4;
        const qint64 used = h.coreHeader ? 0 : u32(info + 32);
        qint64 entries = used > 0 ? std::min<qint64>(used, 256) : qint64(1) << h.bits;
        // Cut to what fits between the headers and the pixels: 16 entries at 4 bits with 30 bytes
        // of room become 30 / 4 = 7.
        entries = std::min(entries, (h.dataOffset - paletteStart) / entryBytes);
        std::vector<uchar> bytes(static_cast<std::size_t>(entries * entryBytes));
        if (!bytes.empty() && !readAt(fd, bytes.data(), qint64(bytes.size()), paletteStart))
            return std::nullopt;
        for (qint64 i = 0; i < entries; ++i) {
            const uchar* e = &bytes[static_cast<std::size_t>(i * entryBytes)];
            // The file stores blue, green, red; the fourth byte of the longer entries is ignored.
            h.palette.push_back(qRgb(e[2], e[1], e[0]));
        }
    }
    return h;
}

bool isPlainBitmap(const BitmapHeader& h) { return !h.coreHeader && h.compression == Uncompressed && h.bits != 16; }

QImage readScaledBitmap(int fd, const BitmapHeader& h, QSize size) {
    const qint64 rowBytes = rowBytesOf(h);
    std::vector<uchar> bytes(static_cast<std::size_t>(rowBytes));
    // One copy of the loop per depth, so that the depth is not tested at every pixel.
    const auto decodeAs = [&]<int Bits>(QRgb* row) {
        const uchar* p = bytes.data();
        for (qint64 x = 0; x < h.width; ++x) {
            if constexpr (Bits == 24) {
                row[x] = qRgb(p[x * 3 + 2], p[x * 3 + 1], p[x * 3]);
            } else if constexpr (Bits == 32) {
                row[x] = qRgb(p[x * 4 + 2], p[x * 4 + 1], p[x * 4]);
            } else {
                const qint64 bit = x * Bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12:
                // byte 1, shifted by 8 - 4 - 4 = 0, so the low half of that byte.
                const unsigned index = (p[bit / 8] >> unsigned(8 - Bits - bit % 8)) & ((1u << Bits) - 1);
                row[x] = index < h.palette.size() ? h.palette[index] : qRgb(0, 0, 0);
            }
        }
    };
    return reducePicture(h.width, h.height, size, [&](qint64 y, QRgb* row) {
        // Without topDown the file begins with the bottom row: of 100 rows, y = 0 is file row 99.
        const qint64 fileRow = h.topDown ? y : h.height - 1 - y;
        if (!readAt(fd, bytes.data(), rowBytes, h.dataOffset + fileRow * rowBytes))
            return false;
        switch (h.bits) {
        case 1: decodeAs.operator()<1>(row); break;
        case 4: decodeAs.operator()<4>(row); break;
        case 8: decodeAs.operator()<8>(row); break;
        case 24: decodeAs.operator()<24>(row); break;
        // Only 32 is left here, as readBitmapHeader refuses unknown depths and isPlainBitmap rules
        // out 16.
        default: decodeAs.operator()<32>(row); break;
        }
        return true;
    });
}

} // namespace dayscape::qt
